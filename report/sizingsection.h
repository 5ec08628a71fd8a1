#pragma once

// The panel's "Equipment size": the size in the usual units, and notes
// where the load looks implausible for the chosen kind of room.

#include "engine/sizing.h"
#include "report/detailssection.h"

class QComboBox;
class QLabel;

namespace kelvane {

class SizingSection : public DetailsSection {
    Q_OBJECT
public:
    SizingSection();

    // The kind of room the plausibility notes compare with; the choice
    // lasts while the program runs.
    void setRoomType(RoomType type);
    RoomType roomType() const { return m_roomType; }

    QString sizingText() const;
    QString notesText() const;

protected:
    void calculationChanged() override;

private:
    QLabel *m_sizing = nullptr;
    QComboBox *m_roomTypes = nullptr;
    QLabel *m_notes = nullptr;
    RoomType m_roomType = RoomType::Unspecified;
};

} // namespace kelvane
