#include "shared/startup.h"

#include "shared/settings.h"
#include "shared/userprompts.h"
#include "units/units.h"

namespace kelvane {

UnitSystem unitsFromSetting(const QString &text)
{
    if (text.isEmpty())
        return UnitSystem::International;
    const auto n = roundForStore(LeadingNumber(text.toStdString()));
    return n && *n == 1 ? UnitSystem::American : UnitSystem::International;
}

StartupResult StartUp(const QString &applicationDirPath, UserPrompts &prompts, const DatabaseChooser &choose)
{
    return StartUp(locateProgramFolders(applicationDirPath), prompts, choose);
}

StartupResult StartUp(const ProgramFolders &folders, UserPrompts &prompts, const DatabaseChooser &choose)
{
    const auto fail = [&prompts](const Error &error) {
        prompts.warning(QString::fromStdString(error.text));
        return StartupResult{StartupOutcome::Failed, {}};
    };

    QString databaseName;
    for (;;) {
        const auto stored = ReadStartupSetting(QString::fromLatin1(kDatabaseFileKey));
        if (!stored)
            return fail(stored.error());
        databaseName = stored.value();
        if (!databaseName.isEmpty())
            break;
        const auto choice = choose();
        if (!choice)
            return fail(choice.error());
        if (choice.value() == ChoiceOutcome::Ended)
            return {StartupOutcome::Ended, {}};
    }

    const auto unitsText = ReadStartupSetting(QString::fromLatin1(kUnitsKey));
    if (!unitsText)
        return fail(unitsText.error());

    StartupValues values;
    values.appPath = folders.appPath;
    values.dataPath = folders.dataPath;
    values.databaseName = databaseName;
    values.databaseFile = folders.dataFile(databaseName);
    values.perUserData = folders.perUser;
    values.units = unitsFromSetting(unitsText.value());
    return {StartupOutcome::Ready, values};
}

} // namespace kelvane
