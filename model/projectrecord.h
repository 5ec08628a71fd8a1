#pragma once

#include "model/fixedtext.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvane {

// Index sets of the record's arrays. Arrays keep the indexes the screens
// use, so an unused element 0 stands before 1-based ones.
//   surface 0..6: 0 walls 5 and 6 together, 1..4 walls 1..4, 5 ceiling, 6 floor
//   aperture 1..8 (element 0 unused)
//   wall 1..4     (element 0 unused)
inline constexpr int kSurfaceCount = 7;
inline constexpr int kFirstAperture = 1;
inline constexpr int kLastAperture = 8;
inline constexpr int kCeiling = 5;
inline constexpr int kFloor = 6;

// Every input of the open project, in International units, in the order
// of the project file. Field names are the ones the screens and the file
// layout use.
struct ProjectRecord {
    int16_t RoomConstr = 0;
    int16_t RoomLayout = 0;
    int16_t WallOrient = 0;
    int32_t WallHeight = 0;
    std::array<int32_t, 5> WallLength{};           // [1..4]
    std::array<FixedText<20>, 7> IsolName{};       // [0..6]
    std::array<int32_t, 7> IsolCount{};            // [0..6]
    std::array<int16_t, 7> IntPos{};               // [0..6]
    std::array<int32_t, 7> IntTemp{};              // [0..6]
    std::array<int32_t, 6> SolarPercent{};         // [0..5], no floor
    std::array<FixedText<25>, 9> FenName{};        // [1..8]
    std::array<int16_t, 9> InstPlace{};            // [1..8]
    std::array<int32_t, 9> ApertHeight{};          // [1..8]
    std::array<int32_t, 9> ApertWidth{};           // [1..8]
    std::array<int32_t, 9> FenNumber{};            // [1..8]
    std::array<int16_t, 9> ExtShade{};             // [1..8]
    std::array<int32_t, 9> ShadePercent{};         // [1..8]
    std::array<int16_t, 9> IntShade{};             // [1..8]
    int32_t RoomTemp = 0;
    int32_t RoomHum = 0;
    int32_t VentRate = 0;
    int16_t SanNorm = 0;
    int16_t RoomAmb = 0;
    int32_t VentTemp = 0;
    int32_t VentHum = 0;
    int32_t GroundTemp = 0;
    FixedText<30> CityName{};
    int16_t Utopia = 0;
    int16_t Cracks = 0;
    int32_t People = 0;
    int16_t Activity = 0;
    int32_t SanNormRate = 0;
    int32_t Electric = 0;
    int32_t Nonelectric = 0;
    int32_t MiscGains = 0;
    int16_t MiscDet = 0;
    int32_t Safety = 0;
    FixedText<255> CustomerInfo{};
    FixedText<255> ProjectInfo{};

    friend bool operator==(const ProjectRecord &, const ProjectRecord &) = default;
};

// The record of a new project: every field written, nothing of the
// previous project survives.
ProjectRecord defaultProject();

inline constexpr std::string_view kUntitled = "Untitled";

} // namespace kelvane
