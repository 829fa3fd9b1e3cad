// Output formats of tavrel-calc on hand-made records: table, CSV, JSON, batch rows, point lists.
#include "quantities/Output.h"
#include "quantities/BatchInput.h"
#include "support/JsonCheck.h"

#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quantities;

namespace {

using texttest::Lines;

// A record with a distinct value in every field: index i holds i + 0.5 (so Tdb = 1.5 K, below
// freezing), with Twb undetermined.
MoistAirProperties Sample(double tdb) {
    // Every test below builds its records here, so the checks on single rows and fields rest on
    // this filling.
    MoistAirProperties r;
    // Indices start at 1 and include kPropertyCount. Index 4 holds 4.5 and index 17 holds 17.5, so
    // a writer that picked the neighbouring property would show a number that belongs elsewhere.
    for (int i = 1; i <= kPropertyCount; ++i)
        r[i] = i + 0.5;
    // Tdb and Twb are the fields behind indices 1 and 2, so they must be set after the loop, which
    // would overwrite them with 1.5 and 2.5.
    r.Tdb = tdb;
    r.Twb = NOT_COMPUTED;
    return r;
}

// Collects what WriteState streams into one string, which the tests then split into lines or hand
// to the JSON reader.
std::string Write(const MoistAirProperties& r, UnitSystem system, OutputOptions options) {
    std::ostringstream out;
    WriteState(out, r, system, options);
    return out.str();
}

} // namespace

TEST(PropertyTexts, UnitsPerSystem) {
    EXPECT_STREQ(PropertyUnit(1, UnitSystem::SI, false), "°C");
    EXPECT_STREQ(PropertyUnit(1, UnitSystem::SI, true), "K");
    // The pressure's unit text changes with the raw flag, in step with its value: 4.5 MPa is shown
    // as 45 bar.
    EXPECT_STREQ(PropertyUnit(4, UnitSystem::SI, false), "bar");
    EXPECT_STREQ(PropertyUnit(4, UnitSystem::SI, true), "MPa");
    EXPECT_STREQ(PropertyUnit(4, UnitSystem::English, false), "psi");
    // Dm is dry air per cubic metre of moist air.
    EXPECT_STREQ(PropertyUnit(25, UnitSystem::SI, false), "(kg dry air)/m³");
    EXPECT_STREQ(PropertyUnit(25, UnitSystem::English, true), "(lb dry air)/ft³");
    EXPECT_STREQ(PropertyTextAt(35).name, "Specific entropy of moist air");
}

TEST(Output, ShownValuesConvertSITemperaturesAndPressuresOnly) {
    const MoistAirProperties r = Sample(293.15);
    // The expected value is written as the same subtraction, so the exact comparison holds without
    // a tolerance.
    EXPECT_EQ(ShownValue(r, 1, UnitSystem::SI, false), 293.15 - 273.15);
    EXPECT_EQ(ShownValue(r, 1, UnitSystem::SI, true), 293.15);
    EXPECT_EQ(ShownValue(r, 2, UnitSystem::SI, false), NOT_COMPUTED); // never a converted sentinel
    EXPECT_EQ(ShownValue(r, 4, UnitSystem::SI, false), 4.5 * 10.0);
    EXPECT_EQ(ShownValue(r, 12, UnitSystem::SI, false), 12.5);
    // An English record is not converted: index 1 comes back as the stored number.
    EXPECT_EQ(ShownValue(r, 1, UnitSystem::English, false), 293.15);
}

TEST(Output, TableShowsRangeAndNotApplicable) {
    // 273.15 K lies exactly on the freezing threshold. The threshold belongs to the water side:
    // the ice properties read N/A and the water properties keep their numbers.
    const MoistAirProperties warm = Sample(273.15);
    OutputOptions options;
    EXPECT_EQ(TableCellText(warm, 1, UnitSystem::SI, options), "0");
    EXPECT_EQ(TableCellText(warm, 2, UnitSystem::SI, options), "RANGE");
    for (int ice : {17, 22, 27, 32})
        EXPECT_EQ(TableCellText(warm, ice, UnitSystem::SI, options), "N/A");
    // FormatNumber with 6 digits gives the expected text, for example 18.5 for index 18, so the
    // default options must format with the same precision.
    for (int water : {18, 23, 28, 33})
        EXPECT_EQ(TableCellText(warm, water, UnitSystem::SI, options), FormatNumber(water + 0.5, 6));
    // At 0.15 K below the threshold the roles swap: index 17 shows its number and index 18 becomes
    // N/A.
    const MoistAirProperties cold = Sample(273.0);
    EXPECT_EQ(TableCellText(cold, 17, UnitSystem::SI, options), "17.5");
    EXPECT_EQ(TableCellText(cold, 18, UnitSystem::SI, options), "N/A");
    // English threshold is 32 °F.
    EXPECT_EQ(TableCellText(Sample(32.0), 17, UnitSystem::English, options), "N/A");
    EXPECT_EQ(TableCellText(Sample(31.9), 18, UnitSystem::English, options), "N/A");
    // Raw: the record's own numbers.
    options.raw = true;
    // Raw output lifts only the N/A rule. An undetermined value still reads RANGE, as the next
    // line checks for Twb.
    EXPECT_EQ(TableCellText(warm, 17, UnitSystem::SI, options), "17.5");
    EXPECT_EQ(TableCellText(warm, 2, UnitSystem::SI, options), "RANGE");
}

TEST(Output, TableHasOneAlignedRowPerProperty) {
    const std::vector<std::string> lines = Lines(Write(Sample(293.15), UnitSystem::SI, {}));
    // One header row and 35 properties make 36 lines, so lines[i] is the row of property i.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_NE(lines[1].find("Tdb"), std::string::npos);
    EXPECT_NE(lines[1].find("Dry bulb temperature"), std::string::npos);
    EXPECT_NE(lines[2].find("RANGE"), std::string::npos);
    EXPECT_NE(lines[4].find("45"), std::string::npos); // 4.5 MPa as bar
    // The unit column starts at the same display column on every row.
    auto unitColumn = [](const std::string& line, const std::string& unit) {
        // The unit stands at the end of the row, so the search runs from the right; a short unit
        // text could also occur inside a name.
        const auto at = line.rfind(unit);
        std::size_t column = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). The degree
        // sign is C2 B0: C2 counts, B0 does not, so it takes one column as on screen.
        for (std::size_t i = 0; i < at; ++i)
            column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        return column;
    };
    EXPECT_EQ(unitColumn(lines[1], "°C"), unitColumn(lines[4], "bar"));
    EXPECT_EQ(unitColumn(lines[1], "°C"), unitColumn(lines[35], "kJ/(kg dry air·K)"));
}

TEST(Output, CsvHasEmptyFieldForUndetermined) {
    const std::vector<std::string> lines =
        Lines(Write(Sample(293.15), UnitSystem::SI, {OutputFormat::Csv, 17, false}));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "index,symbol,name,value,unit");
    EXPECT_EQ(lines[1], "1,Tdb,Dry bulb temperature,20,°C"); // 293.15 - 273.15 is exactly 20
    EXPECT_EQ(lines[2], "2,Twb,Wet bulb temperature,,°C");
    // The table replaces the ice volume by N/A at this temperature, but CSV keeps the stored 17.5
    // even without raw.
    EXPECT_EQ(lines[17], "17,Vi,Specific volume of saturated ice,17.5,m³/kg"); // the record's number
    // Reading each line back through the batch input's splitter shows that no name or unit breaks
    // the five columns, header included.
    for (const std::string& line : lines)
        EXPECT_EQ(SplitCsvLine(line).size(), 5u) << line;
}

TEST(Output, JsonIsValidWithNullForUndetermined) {
    for (bool raw : {false, true})
        for (int digits : {1, 6, 17}) {
            // Both raw settings are tried with 1, 6 and 17 digits, because neither the units nor
            // the number format may spoil the JSON syntax.
            const std::string text = Write(Sample(293.15), UnitSystem::SI, {OutputFormat::Json, digits, raw});
            jsoncheck::Reader reader(text);
            ASSERT_TRUE(reader.Valid()) << reader.Error() << "\n" << text;
            // The single null is Twb, the one property that Sample leaves undetermined.
            EXPECT_EQ(reader.Nulls(), 1);
            EXPECT_EQ(reader.Numbers(), 35 + 34); // 35 indices, 34 values
        }
    const std::string english = Write(Sample(68.0), UnitSystem::English, {OutputFormat::Json, 6, false});
    EXPECT_NE(english.find("\"system\": \"English\""), std::string::npos);
    EXPECT_NE(english.find("\"value\": 68, \"unit\": \"°F\""), std::string::npos);
}

TEST(Output, EscapesTexts) {
    // A field is quoted only when its content needs it, and a quote inside a quoted field is
    // doubled.
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a, b"), "\"a, b\"");
    EXPECT_EQ(CsvField("say \"x\""), "\"say \"\"x\"\"\"");
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

TEST(Output, BatchRowsCsvAndJson) {
    // The header's last character is cut off before splitting. The 36 columns are the 35
    // properties and one for the error text.
    EXPECT_EQ(SplitCsvLine(BatchCsvHeader().substr(0, BatchCsvHeader().size() - 1)).size(), 36u);
    EXPECT_EQ(BatchCsvHeader().substr(0, 12), "Tdb,Twb,Tdp,");
    const MoistAirProperties r = Sample(293.15);
    std::string csv;
    // A row gets either a record with an empty message or a null record with a message. The row
    // number passed here does not appear among the CSV fields checked below.
    AppendBatchRow(csv, 2, &r, "", UnitSystem::SI, {OutputFormat::Csv, 6, true});
    AppendBatchRow(csv, 3, nullptr, "RH: \"x\" is not a number, sorry", UnitSystem::SI,
                   {OutputFormat::Csv, 6, true});
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_EQ(lines.size(), 2u);
    const auto good = SplitCsvLine(lines[0]);
    ASSERT_EQ(good.size(), 36u);
    EXPECT_EQ(good[0], "293.15");
    EXPECT_EQ(good[1], "");
    EXPECT_EQ(good[35], "");
    const auto bad = SplitCsvLine(lines[1]);
    // A failed row keeps all 36 fields, so the message stays in the last column; its comma and
    // quotes survive the round trip.
    ASSERT_EQ(bad.size(), 36u);
    EXPECT_EQ(bad[0], "");
    EXPECT_EQ(bad[35], "RH: \"x\" is not a number, sorry");

    std::string json;
    AppendBatchRow(json, 3, nullptr, "bad \"row\"", UnitSystem::SI, {OutputFormat::Json, 6, false});
    jsoncheck::Reader reader(json);
    EXPECT_TRUE(reader.Valid()) << reader.Error() << json;
    // Without a record each of the 35 properties is written as null.
    EXPECT_EQ(reader.Nulls(), 35);
}

TEST(Output, PointListsInEveryFormat) {
    const MoistAirProperties records[] = {Sample(293.15), Sample(250.0), Sample(68.0)};
    // The lists hold pointers into records, so that array has to outlive them.
    const std::vector<const MoistAirProperties*> si = {&records[0], &records[1]};
    const std::vector<const MoistAirProperties*> english = {&records[2]};
    std::ostringstream table;
    WritePointLists(table, si, english, {});
    const auto lines = Lines(table.str());
    // Title, two header rows and two points; a blank line; title, two header rows and one point.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "SI points: 2");
    EXPECT_NE(lines[1].find("Sm"), std::string::npos);
    EXPECT_NE(lines[2].find("°C"), std::string::npos);
    EXPECT_NE(lines[3].find("RANGE"), std::string::npos);
    EXPECT_EQ(lines[6], "English points: 1");
    EXPECT_NE(lines[8].find("°F"), std::string::npos);

    // CSV: one section per list, each with its header of symbols and units; raw SI in K and MPa.
    std::ostringstream csv;
    WritePointLists(csv, si, english, {OutputFormat::Csv, 6, true});
    const auto rows = Lines(csv.str());
    // Header and two points, a blank line, then header and one point: six rows.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "list,point,Tdb [K],Twb [K],Tdp [K],P [MPa],W [(kg moisture)/(kg dry air)],"
                       "RH [dimensionless],Va [m³/(kg dry air)],Vm [m³/(kg dry air)],Da [(kg dry air)/m³],"
                       "Dm [(kg dry air)/m³],Ha [kJ/(kg dry air)],Hm [kJ/(kg dry air)],"
                       "Sa [kJ/(kg dry air·K)],Sm [kJ/(kg dry air·K)]");
    // The two commas in a row are the undetermined Twb; 3.5 after them is Tdp, index 3.
    EXPECT_EQ(rows[1].substr(0, 17), "SI,1,293.15,,3.5,");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4].rfind("list,point,Tdb [°F],Twb [°F]", 0), 0u) << rows[4];
    EXPECT_EQ(rows[5].substr(0, 15), "English,1,68,,3");
    for (const auto& row : rows) {
        if (!row.empty()) {
            // Two leading columns, list and point, and 14 properties. The blank separator row is
            // left out because it would split into a single empty field.
            EXPECT_EQ(SplitCsvLine(row).size(), 16u);
        }
    }

    for (const bool empty : {false, true}) {
        std::ostringstream json;
        // Both branches of the conditional need one type, so the empty list is spelled as a span
        // and the vector converts to it.
        WritePointLists(json, empty ? std::span<const MoistAirProperties* const>() : si,
                        empty ? std::span<const MoistAirProperties* const>() : english,
                        {OutputFormat::Json, 6, false});
        const std::string text = json.str();
        jsoncheck::Reader reader(text);
        EXPECT_TRUE(reader.Valid()) << reader.Error() << text;
        // Three records with one undetermined Twb each give three nulls; empty lists must still
        // give valid JSON with none.
        EXPECT_EQ(reader.Nulls(), empty ? 0 : 3);
    }
}
