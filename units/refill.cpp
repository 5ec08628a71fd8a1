#include "units/refill.h"

#include "model/lists.h"
#include "units/controlwords.h"
#include "units/entry.h"
#include "units/screencontrols.h"

#include <string>

namespace kelvane {
namespace {

// A list can only show one of its entries; a check box only clear (0) or
// checked (1). A grayed third state is no answer to "Minimum Rate" or
// "Detailed", so 2 is refused like any other number. Checked in the
// refill's order, so the first bad one is the one reported.
std::optional<Error> invalidSetting(ProjectRecord record)
{
    for (const RefillStep &step : refillOrder()) {
        const ChoiceSpec *choice = step.choice;
        if (!choice)
            continue;
        const int value = choice->field(record, step.index);
        if (choice->isCheckBox()) {
            if (value != 0 && value != 1)
                return Error{0, notACheckStateText(step.controlName(), value)};
        } else if (const std::size_t count = choice->texts(step.index).size();
                   value < 0 || static_cast<std::size_t>(value) >= count) {
            return Error{0, notInListText(step.controlName(), value, count)};
        }
    }
    return std::nullopt;
}

// The screens' handling of every setting, reduced to what reaches the
// record and the caches.
class Refill {
public:
    Refill(Session &session, const ReferenceCatalog &catalog)
        : m_record(session.record), m_caches(session.caches), m_units(session.units), m_catalog(catalog)
    {
    }

    // Lists and check boxes store the position or state they are set to,
    // which the record already holds; a reference list fills its cache;
    // a numeric box stores what it shows.
    void run()
    {
        for (const RefillStep &step : refillOrder()) {
            if (step.box)
                set(*step.box, step.index);
            else if (!step.choice)
                choose(step.name, step.index);
        }
        // The Report screen's free texts are set without their trailing
        // spaces and stored padded again: the bytes do not change.
    }

private:
    // The program writes the stored value into the box; the box's edit
    // handling then stores what the text says.
    void set(const BoxSpec &box, int index)
    {
        edit(box, index, shownText(fieldValue(m_record, box.field, index), box.quantity, m_units));
    }

    // The numeric-entry handling of one change of a box's text.
    void edit(const BoxSpec &box, int index, const std::string &text)
    {
        const std::optional<int32_t> value = storedFromText(text, box.quantity, m_units);
        if (!value) {
            edit(box, index, std::string());  // emptied; the empty text stores 0
            return;
        }
        fieldRef(m_record, box.field, index) = *value;
        if (box.field != Field::WallLength)
            return;

        // A wall 1 or 2 edit runs the wall 3 or 4 box's handling with the
        // same text in a rectangular room; a derived wall 5 or 6 length
        // that overflows empties the box being edited.
        const bool longWall = index <= 2;
        if (const int mirrored = mirroredWall(m_record.RoomLayout, index))
            edit(*findBox("txtLWallLength"), mirrored, text);
        const int derivedWall = longWall ? index + 4 : index + 2;
        if (!derivedWallLength(m_record, derivedWall) && !text.empty())
            edit(box, index, std::string());
    }

    void choose(NameField field, int index)
    {
        const auto i = static_cast<std::size_t>(index);
        switch (field) {
        case NameField::Insulation:
            m_caches.IsolData[i] = insulation(m_record.IsolName[i].trimmedUtf8());
            break;
        case NameField::Fenestration:
            m_caches.FenData[i] = fenestration(m_record.FenName[i].trimmedUtf8());
            break;
        case NameField::City: {
            const std::optional<CityItem> city = cityOf(m_record.CityName.trimmedUtf8());
            m_caches.CityData =
                city ? *city : kHemisphereClimates[static_cast<std::size_t>(m_record.Utopia)].climate;
            m_caches.missingCity = city ? std::string() : m_record.CityName.trimmedUtf8();
            break;
        }
        }
    }

    IsolItem insulation(const std::string &name) const
    {
        return chosenInsulation(name, [this](std::string_view n) { return m_catalog.insulation(n); });
    }

    FenItem fenestration(const std::string &name) const
    {
        return chosenFenestration(name, [this](std::string_view n) { return m_catalog.fenestration(n); });
    }

    std::optional<CityItem> cityOf(const std::string &name) const
    {
        return chosenCity(name, [this](std::string_view n) { return m_catalog.city(n); });
    }

    ProjectRecord &m_record;
    ReferenceCaches &m_caches;
    UnitSystem m_units;
    const ReferenceCatalog &m_catalog;
};

} // namespace

Status showableRecord(const ProjectRecord &record)
{
    if (std::optional<Error> error = invalidSetting(record))
        return *error;
    return success();
}

Status refillRecord(Session &session, const ReferenceCatalog &catalog)
{
    if (std::optional<Error> error = invalidSetting(session.record))
        return *error;
    Refill(session, catalog).run();
    session.markUnchanged();
    return success();
}

ProjectRecord refilledRecord(const ProjectRecord &record, UnitSystem units)
{
    Session session;
    session.record = record;
    session.units = units;
    if (!refillRecord(session, EmptyCatalog()))
        return record;
    return session.record;
}

} // namespace kelvane
