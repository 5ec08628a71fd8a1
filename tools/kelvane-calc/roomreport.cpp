#include "tools/kelvane-calc/roomreport.h"

#include "model/projectfile.h"
#include "report/document/infotext.h"
#include "shared/text/text.h"

#include <QString>

namespace kelvane::calc {

OpenedRoom openRoom(const std::string &path, UnitSystem units, const ReferenceCatalog &catalog)
{
    OpenedRoom room;
    room.session.units = units;
    room.session.currentFileName = path;
    Result<ProjectRecord> loaded = loadProjectFile(path);
    if (!loaded) {
        room.message = loaded.error().text;
        return room;
    }
    room.session.record = std::move(loaded.value());
    const Status refilled = refillRecord(room.session, catalog);
    if (refilled) {
        room.outcome = RoomOutcome::Opened;
        return room;
    }

    // As the program does after a failed refill: "Untitled", the defaults,
    // and the refill again. The defaults name no reference record and hold
    // positions inside every list, so this refill cannot fail.
    room.outcome = RoomOutcome::Replaced;
    room.message = refilled.error().text;
    resetToUntitled(room.session);
    (void)refillRecord(room.session, catalog);
    return room;
}

RoomTexts roomTexts(const Session &session, std::string_view decimalSeparator, double supplyTemperature,
                    const ProductCandidates *products)
{
    const ProjectRecord &r = session.record;
    RoomTexts texts;
    texts.summary = Recalculate(r, session.caches, session.units, decimalSeparator, &texts.details);
    texts.split = loadSplit(texts.details, supplyTemperature);
    texts.fields = totalsFields(texts.summary, session.units, infoBoxText(r.CustomerInfo), infoBoxText(r.ProjectInfo));
    texts.incomplete = texts.summary.invalidInput;
    texts.units = session.units;
    texts.decimalSeparator = std::string(decimalSeparator);
    if (products)
        texts.drivers = analyseDrivers(r, session.caches, session.units, *products);
    return texts;
}

} // namespace kelvane::calc
