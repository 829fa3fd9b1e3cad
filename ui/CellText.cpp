#include "ui/CellText.h"

#include "ui/PropertyDisplayTexts.h"

#include <array>
#include <string>

QString CellText(double value) {
    // std::to_chars never consults the locale, so a comma locale cannot leak into the tables,
    // files or clipboard.
    return QString::fromLatin1(quantities::ValueText(value, quantities::kDefaultDigits));
}

const PropertyDisplayText& PropertyTexts(int index) {
    // "Name [Symbol]" is formed once from the property table; the units are its own texts.
    struct Table {
        std::array<std::string, kPropertyCount> names;
        std::array<PropertyDisplayText, kPropertyCount> texts;
        Table() {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const PropertyInfo& p = kProperties[i];
                names[i] = std::string(p.name) + " [" + p.symbol + "]";
                texts[i] = {names[i].c_str(), p.siUnit, p.englishUnit};
            }
        }
    };
    static const Table table;
    return table.texts[static_cast<std::size_t>(index - 1)];
}
