#include "ui/CellText.h"

#include "engine/MoistAirProperties.h"
#include "engine/UnitConversion.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kFreezingF = 32.0; // °F

bool IsIceRow(int index) {
    return index == 17 || index == 22 || index == 27 || index == 32;
}
bool IsWaterRow(int index) {
    return index == 18 || index == 23 || index == 28 || index == 33;
}

} // namespace

QString CellText(double value) {
    // A value that is not a finite number (NaN or an infinity a point file may hold) is no result:
    // it reads RANGE as an undetermined one does, on screen, on paper and on the clipboard.
    if (value == NOT_COMPUTED || !std::isfinite(value))
        return QString::fromLatin1(kRangeText);
    char buffer[48];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", value);
    if (length <= 0)
        return {};
    // The program sets LC_NUMERIC to "C"; should anything have changed it since, a comma locale
    // would still not leak into the tables, files or clipboard.
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] != '\0' && std::strcmp(point, ".") != 0) {
        QString text = QString::fromLatin1(buffer);
        text.replace(QString::fromLocal8Bit(point), QStringLiteral("."));
        return text;
    }
    return QString::fromLatin1(buffer);
}

double DisplayValueSI(int index, double value) {
    if (value == NOT_COMPUTED)
        return value;
    if (index >= 1 && index <= 3)
        return value - units::kZeroCelsiusK;
    if (index >= 4 && index <= 7)
        return value * units::kBarPerMPa;
    return value;
}

bool IsPhaseNotApplicable(int index, double tdb, bool english) {
    const bool aboveFreezing = tdb >= (english ? kFreezingF : units::kZeroCelsiusK);
    return aboveFreezing ? IsIceRow(index) : IsWaterRow(index);
}
