// What the check finds: the report's own reading of each line, told to a
// ReportCheck, against what a person reads in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ForeignMarkers.h"
#include "ReportCheck.h"
#include "TestText.h"

namespace kkm {
namespace {

using test::Cp1251Of;

// The finding of every line of a source (UTF-8 here, read as Windows-1251),
// worded in English, as "LINE: MESSAGE" in Windows-1251, and a file without
// a record as "file: MESSAGE". The run goes on after these lines, unless
// `atEnd`: then the source ends there.
std::vector<std::string> Cp1251Findings(const std::vector<std::string>& lines, bool atEnd = false) {
    ReportCheck check;
    ReportStream stream{ReportStream::Consumer{}};
    ReportRun<ReportStream> run(stream, NumberFormat{','}, nullptr, &check);
    check.BeginFile("report.txt");
    bool stopped = false;
    for (std::size_t i = 0; i < lines.size() && !stopped; ++i) {
        check.BeginLine(i + 1, lines[i]);
        try {
            run.Read(lines[i]);
            check.EndLine();
        } catch (KkmError& error) {
            check.Stopped(error.AtLine(i + 1));
            stopped = true;
        }
    }
    if (!stopped) check.EndFile(run.Records() > 0);
    if (!stopped && atEnd) check.End(run.State());
    std::vector<std::string> findings;
    for (const Finding& finding : check.Findings()) {
        EXPECT_EQ(finding.File, "report.txt");
        const std::string where = finding.Line == 0 ? "file" : std::to_string(finding.Line);
        findings.push_back(where + ": " + FindingMessage(finding));
    }
    return findings;
}

std::vector<std::string> Findings(const std::vector<std::string>& utf8Lines, bool atEnd = false) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines) lines.push_back(Cp1251Of(line));
    return Cp1251Findings(lines, atEnd);
}

std::vector<std::string> TextLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    lines.push_back(text.substr(at));
    return lines;
}

// A clean record before the odd line, so that only that line is found.
std::vector<std::string> AfterACleanRecord(std::vector<std::string> lines) {
    std::vector<std::string> source{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 30.01.2008"};
    source.insert(source.end(), lines.begin(), lines.end());
    return source;
}

TEST(ReportCheck, EachOddLineIsFoundWithWhatTheReportDoesWithIt) {
    struct Case {
        std::vector<std::string> lines;  // after a clean January record
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        // Totals that lose more than blanks.
        {{"Итог продаж: -50.00"}, {"4: sales total \"-50.00\" is read as 50.00: the minus sign is dropped"}},
        {{"Итог продаж: 2O0.00"}, {"4: sales total \"2O0.00\" is read as 20.00: \"O\" is dropped"}},
        {{"Итог возвратов продаж: 12,450.50"},
         {"4: returns total \"12,450.50\" is read as 12.45: only the first decimal mark counts, later ones are "
          "dropped, the decimals beyond the third are cut"}},
        {{"Итог продаж: 100.12345"},
         {"4: sales total \"100.12345\" is read as 100.123: the decimals beyond the third are cut"}},
        {{"Итог продаж:"}, {"4: sales total \"\" is read as 0.00: it holds no digit"}},
        {{"Итог продаж: руб"}, {"4: sales total \"руб\" is read as 0.00: it holds no digit, \"руб\" are dropped"}},
        // Blanks, a comma as the mark and zeros beyond the third decimal lose nothing.
        {{"Итог продаж:  8 640,20 ", "Итог возвратов продаж: 1.50000"}, {}},
        // Dates.
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 32.01.2008"},
         {"6: date \"32.01.2008\" is no calendar date: taken as month 01.2008"}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 30.02.2008"},
         {"6: date \"30.02.2008\" is no calendar date: taken as month 02.2008"}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 29.02.2008"}, {}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 02.13.2008"},
         {"6: date \"02.13.2008\" is no calendar date: taken as month 13.2008, a month without a name"}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 02.00.2008"},
         {"6: date \"02.00.2008\" is no calendar date: taken as month 00.2008, which leaves the month open: its "
          "totals go into the month of the next date"}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 31.01.08"},
         {"6: the year \"08\" has fewer than four digits: read as the year 8; month 01.8 after 01.2008: the months "
          "go back"}},
        // Text before a marker, two markers on one line.
        {{" Итог продаж: 5"},
         {"4: text before \"Итог продаж:\": the reading is shifted by 1 character; sales total \": 5\" is read "
          "as 5.00: \":\" is dropped"}},
        {{"Итог продаж: 5 Итог возвратов продаж: 1"},
         {"4: \"Итог продаж:\" and \"Итог возвратов продаж:\" on one line: each is read from what the one before "
          "left; sales total \"5 Итог возвратов продаж: 1\" is read as 51.00: \"Итогвзрапдж:\" are dropped; returns "
          "total \"ж: 1\" is read as 1.00: \"ж:\" are dropped"}},
        // Records out of order, at their date lines.
        {{"Итог продаж: 1", "Дата: 31.01.2008"},
         {"5: record out of order: 1 sales total and no returns totals since the date before, not one of each: the "
          "date is put above the last two running lines of the report"}},
        {{"Дата: 31.01.2008"},
         {"4: record out of order: no sales totals and no returns totals since the date before, not one of each: "
          "the date is put above the last two running lines of the report"}},
        // Months that go back or come again.
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 01.12.2007"},
         {"6: month 12.2007 after 01.2008: the months go back"}},
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 01.02.2008", "Итог продаж: 1",
          "Итог возвратов продаж: 0", "Дата: 01.01.2008"},
         {"9: month 01.2008 again after 02.2008: it is summed apart from its earlier records, with a summary of its "
          "own"}},
        // The next year's January after December is no step back; the same
        // month of the next year is a month of its own.
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 01.12.2008", "Итог продаж: 1",
          "Итог возвратов продаж: 0", "Дата: 01.01.2009", "Итог продаж: 1", "Итог возвратов продаж: 0",
          "Дата: 01.01.2010"},
         {}},
        // The report stops: the check says so at that line and reads no further.
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 1.02.2008", "Итог продаж: -1"},
         {"6: the report stops here: '2.' is not a valid integer value"}},
        // A two-digit year with the time after it: the report reads the
        // year from "08 2" and stops.
        {{"Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: 15.05.08 21:00"},
         {"6: the year \"08\" has two digits and the time follows it: the year is read from \"08 2\", which is no "
          "number; the report stops here: '08 2' is not a valid integer value"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& finding : c.findings) expected.push_back(Cp1251Of(finding));
        EXPECT_EQ(Findings(AfterACleanRecord(c.lines)), expected) << Cp1251Of(c.lines.front());
    }
}

TEST(ReportCheck, ThreeDecimalsBlanksAndInvisibleCharacters) {
    const std::string sales = Cp1251Of("Итог продаж: ");
    const std::string clean = Cp1251Of("Итог продаж: 10.00\nИтог возвратов продаж: 0.00\nДата: 30.01.2008");
    struct Case {
        std::string line;     // Windows-1251, after a clean record
        std::string finding;  // Windows-1251, empty for none
    };
    const Case cases[] = {
        // Money has two decimals: three are most likely a thousands separator.
        {sales + "12.345", "sales total \"12.345\" is read as 12.345: money has two decimals, not three (a "
                           "thousands separator typed as a decimal mark?)"},
        {sales + "12,345", "sales total \"12,345\" is read as 12.345: money has two decimals, not three (a "
                           "thousands separator typed as a decimal mark?)"},
        {sales + "12.3", ""},
        {sales + "12.3450", ""},  // four, the last a zero: nothing is lost
        // Blanks of any kind between digits group them as written.
        {sales + "1\xA0" "250.00", ""},
        {sales + "1\t250.00\xA0", ""},
        {sales + "1 250.00", ""},
        // What cannot be seen is named by its code, beside what can.
        {sales + "1\x01" "250.00", "sales total \"1<0x01>250.00\" is read as 1250.00: the control character 0x01 is dropped"},
        {sales + "1\xAD" "250x", "sales total \"1<0xAD>250x\" is read as 1250.00: \"x\" and the soft hyphen 0xAD are "
                                 "dropped"},
        // A marker of a UTF-8 file joined on without a mark.
        {"\xD0\x98\xD1\x82\xD0\xBE\xD0\xB3 \xD0\xBF\xD1\x80\xD0\xBE\xD0\xB4\xD0\xB0\xD0\xB6: 5",
         Cp1251Of("\"Итог продаж:\" written in UTF-8, which is not read as the marker: the line holds text of another "
                  "encoding")},
        {std::string("\x14\x04\x30\x04\x42\x04\x30\x04:\0", 10),
         Cp1251Of("\"Дата:\" written in UTF-16LE, which is not read as the marker: the line holds text of another "
                  "encoding")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TextLinesOf(clean);
        lines.push_back(c.line);
        std::vector<std::string> expected;
        if (!c.finding.empty()) expected.push_back("4: " + c.finding);
        EXPECT_EQ(Cp1251Findings(lines), expected) << c.finding;
    }
}

// What the end of a source tells: totals that no date line follows.
TEST(ReportCheck, TotalsThatNoDateLineFollowsAreFoundAtTheLastOfThem) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        // A record cut off at the end: its totals go into the last month.
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 30.01.2008", "Итог продаж: 5.00"},
         {"4: 1 sales total and no returns totals with no date line after them (a record cut off at the end?): "
          "summed into month 01.2008 all the same"}},
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 30.01.2008", "Итог продаж: 5.00",
          "Итог возвратов продаж: 1.00", "Итог продаж: 5.00", "", "Отчет"},
         {"6: 2 sales totals and 1 returns total with no date line after them (a record cut off at the end?): "
          "summed into month 01.2008 all the same"}},
        // No date line at all: the month table would show a month 00 of year 0.
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 1.00"},
         {"2: the report holds no date line: its totals are summed into month 00.0, which is no month of a year"}},
        // A source that ends with its date line is whole.
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 30.01.2008", "", "Итого"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& finding : c.findings) expected.push_back(Cp1251Of(finding));
        EXPECT_EQ(Findings(c.lines, true), expected) << c.lines.size();
    }
}

// Sums a spreadsheet cannot show to the kopeck (10^13 or more), each where
// it closes: a record at its date line, a month at the date line of the
// next month (or at the record that ends the run), a quarter or a year at
// the line that closed its last month, in the findings' order of lines;
// and a date text longer than a cell holds.
TEST(ReportCheck, WhatASpreadsheetCannotHoldIsFoundWhereItCloses) {
    const std::string beyond = ", 10^13 or more: a spreadsheet keeps 15 significant digits, so the workbook loses its kopecks";
    const auto record = [](const std::string& sales, const std::string& date) {
        return std::vector<std::string>{"Итог продаж: " + sales, "Итог возвратов продаж: 0", "Дата: " + date};
    };
    const auto joined = [](std::initializer_list<std::vector<std::string>> records) {
        std::vector<std::string> lines;
        for (const auto& r : records) lines.insert(lines.end(), r.begin(), r.end());
        return lines;
    };
    // "30.01.2008 " and letters: as many characters as a cell holds.
    std::string text32767 = "30.01.2008 ";
    for (int i = 0; i < 32767 - 11; ++i) text32767 += "я";
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        // A kopeck below: nothing.
        {record("9999999999999.99", "30.01.2008"), {}},
        // One record: it, its month, quarter and year, all at its date.
        {record("10000000000000", "30.01.2008"),
         {"3: the sales of the record are 10000000000000.00" + beyond + "; the sales of month 01.2008 are "
          "10000000000000.00" + beyond + "; the sales of quarter 1 of 2008 are 10000000000000.00" + beyond +
          "; the sales of the year 2008 are 10000000000000.00" + beyond}},
        // Records below it that add up to it: January at the February
        // date that closes it; the first quarter where February closes,
        // before the later finding of line 15; the year at its last line.
        {joined({record("6000000000000", "10.01.2008"), record("6000000000000", "20.01.2008"),
                 record("5000000000000", "10.02.2008"), record("1", "10.04.2008"), record("1", "31.04.2008")}),
         {"9: the sales of month 01.2008 are 12000000000000.00" + beyond,
          "12: the sales of quarter 1 of 2008 are 17000000000000.00" + beyond,
          "15: date \"31.04.2008\" is no calendar date: taken as month 04.2008; the sales of the year 2008 are "
          "17000000000002.00" + beyond}},
        // A record that no date closes: at its last total.
        {{"Итог продаж: 0", "Итог возвратов продаж: 0", "Дата: 30.01.2008", "Итог возвратов продаж: 10000000000000"},
         {"4: no sales totals and 1 returns total with no date line after them (a record cut off at the end?): "
          "summed into month 01.2008 all the same; the returns of the record are 10000000000000.00" + beyond +
          "; the returns of month 01.2008 are 10000000000000.00" + beyond + "; the returns of quarter 1 of 2008 are "
          "10000000000000.00" + beyond + "; the returns of the year 2008 are 10000000000000.00" + beyond}},
        // A date text of as many characters as a cell holds, and of one more.
        {joined({record("1", text32767), record("1", text32767 + "я")}),
         {"6: the date text is longer than a spreadsheet cell holds (32768 characters, of 32,767): the workbook "
          "cuts it, an ellipsis last"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& finding : c.findings) expected.push_back(Cp1251Of(finding));
        EXPECT_EQ(Findings(c.lines, true), expected) << c.lines.size();
    }
}

// A finding is worded through the wording given: its own texts, the
// figures put where the wording puts them, a count given to its plural.
TEST(ReportCheck, FindingsAreWordedThroughTheWordingGiven) {
    ReportCheck check;
    ReportStream stream{ReportStream::Consumer{}};
    ReportRun<ReportStream> run(stream, NumberFormat{','}, nullptr, &check);
    const std::vector<std::string> lines{Cp1251Of("Итог продаж: -5"), Cp1251Of("Итог продаж: 1"),
                                         Cp1251Of("Итог продаж: 2"), Cp1251Of("Дата: 01.02.2008")};
    check.BeginFile({});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        check.BeginLine(i + 1, lines[i]);
        run.Read(lines[i]);
        check.EndLine();
    }
    ASSERT_EQ(check.Findings().size(), 2u);
    const Wording wording = [](const char* english, int n) -> std::string {
        const std::string text = english;
        if (text == "sales total %1 is read as %2: %3") return "[%3] %2 <- %1";
        if (text == "%n sales totals") return "N=" + std::to_string(n);
        if (text == "no returns totals") return "0R";
        if (text.starts_with("record out of order")) return "order: %2, %1";
        return "?";
    };
    EXPECT_EQ(FindingMessage(check.Findings()[0], wording), "[?] 5.00 <- \"-5\"");
    EXPECT_EQ(FindingMessage(check.Findings()[1], wording), "order: 0R, N=3");
    EXPECT_EQ(FindingTakenAs(check.Findings()[0]), "5.00");
}

TEST(ReportCheck, AFileWithoutARecordIsFoundAsAWhole) {
    EXPECT_EQ(Findings({"hello", "", "Отчет"}), std::vector<std::string>{"file: " + ReportCheck::NoRecordMessage()});
    EXPECT_EQ(Findings({}), std::vector<std::string>{"file: " + ReportCheck::NoRecordMessage()});
    EXPECT_TRUE(Findings({"Итог продаж: 1"}).empty());
}

// The markers written in UTF-8, as a Windows-1251 reading holds them,
// wherever they stand in a line; "Р" (0xD0, their first byte) alone, or a
// marker in UTF-16, is none.
TEST(ForeignMarkers, Utf8MarkersAreFoundWhereverTheyStand) {
    const std::string sales = "\xD0\x98\xD1\x82\xD0\xBE\xD0\xB3 \xD0\xBF\xD1\x80\xD0\xBE\xD0\xB4\xD0\xB0\xD0\xB6:";
    const std::string date = "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0:";
    const std::string returns = Cp1251Of("Итог возвратов продаж:");
    struct Case {
        std::string line;
        const char* found;  // the marker found, UTF-8; none: nullptr
    };
    const Case cases[] = {
        {sales + " 5", "Итог продаж:"},
        {Cp1251Of("Рубли, Р") + " " + date + " 01.02.2008", "Дата:"},  // after other bytes 0xD0
        {"x" + sales.substr(0, sales.size() - 1), nullptr},             // cut short of the colon
        {Cp1251Of("Рыба: Р 5"), nullptr},
        {returns, nullptr},                                             // Windows-1251: the report's own
        {std::string("\x14\x04\x30\x04\x42\x04\x30\x04:\0", 10), nullptr},  // UTF-16LE
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const ForeignMarker* marker = FindUtf8Marker(c.line);
        if (c.found == nullptr) {
            EXPECT_EQ(marker, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(marker, nullptr) << c.line;
        EXPECT_EQ(marker->Text, Cp1251Of(c.found));
        EXPECT_EQ(marker->Encoding, "UTF-8");
        EXPECT_EQ(FindForeignMarker(c.line), marker) << c.line;
    }
}

}  // namespace
}  // namespace kkm
