#include "refdb/editors/editorfields.h"

#include "shared/text/text.h"

#include <array>

namespace kelvane {
namespace {

constexpr std::array<EditorField, 2> kIsolFields = {{
    {"txtThickness", "thickness", "Standard Layer Thickness,", Quantity::InsulationThickness, 0, true, 25},
    {"txtHtk", "htk", "Thermal Transmittance Coefficient,", Quantity::Conductivity, 3, false, 0.001},
}};

constexpr std::array<EditorField, 2> kFenFields = {{
    {"txtU", "u", "Overall Heat Transfer Coefficient,", Quantity::HeatTransferCoefficient, 3, false, 0.01},
    {"txtShgc", "shgc", "Overall Solar Heat Gain Coefficient", std::nullopt, 3, false, 0.001},
}};

constexpr std::array<EditorField, 3> kCityFields = {{
    {"txtGeoLat", "geolat", "Location Latitude, °", std::nullopt, 0, true, 45, "(With minus for S.L.)"},
    {"txtHwTemp", "hwtemp", "Summer Design Air Temperature,", Quantity::Temperature, 0, true, 35},
    {"txtHwHum", "hwhum", "Summer Design Air Relative Humidity, %", std::nullopt, 0, true, 50},
}};

const EditorSpec kIsolEditor{ReferenceTable::Isol, "frmIsol", "Insulation", "Insulation Name", 121,
                             schema::kIsol, kIsolFields};
const EditorSpec kFenEditor{ReferenceTable::Fen, "frmFen", "Fenestration Product", "Fenestration Product Name", 122,
                            schema::kFen, kFenFields};
const EditorSpec kCityEditor{ReferenceTable::City, "frmCity", "City", "City Name", 123, schema::kCity, kCityFields};

} // namespace

const schema::Column &EditorSpec::column(const EditorField &f) const
{
    for (const schema::Column &c : schema.columns) {
        if (c.name == f.field)
            return c;
    }
    // Every field of the tables above is a column of its table; the
    // editor tests walk them all.
    Q_UNREACHABLE();
}

const EditorSpec &editorSpec(ReferenceTable table)
{
    switch (table) {
    case ReferenceTable::Isol:
        return kIsolEditor;
    case ReferenceTable::Fen:
        return kFenEditor;
    case ReferenceTable::City:
        break;
    }
    return kCityEditor;
}

QString labelCaption(const EditorField &field, UnitSystem units)
{
    QString caption = qtext(field.caption);
    if (field.quantity)
        caption += qtext(unitText(*field.quantity, units));
    return caption;
}

double toStoredValue(const EditorField &field, double shown, UnitSystem units)
{
    return field.quantity ? toStored(shown, *field.quantity, units) : shown;
}

double toShownValue(const EditorField &field, double stored, UnitSystem units)
{
    return field.quantity ? toShown(stored, *field.quantity, units) : stored;
}

QString formatValue(const EditorField &field, double shown, const NumberLocale &locale)
{
    return QString::fromStdString(formatFixed(shown, field.decimals, locale.decimalSeparator));
}

QString boundText(const EditorField &field, double stored, const NumberLocale &locale)
{
    // The field's own format: a conductivity of 0.04 reads 0.040, as it
    // does once the user has left the box.
    return formatValue(field, stored, locale);
}

} // namespace kelvane
