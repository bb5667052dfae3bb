// The workbook of arbitrary sources, as kkm-report --view xlsx and the
// window's save make it, read back as a spreadsheet would: the package
// opened with minizip's unzip interface, every part read whole (its CRC
// checked) and every XML part parsed.
//
// Checked: never a crash; always a whole package: the parts every workbook
// has are there, each part its content types name is in the package, and
// each XML part is well-formed.
//
// Input: the first byte picks the decimal mark and the rows a record sheet
// holds (3 to 10, so that the records span several sheets); the rest is
// the source.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"
#include "FuzzSupport.h"
#include "LineSplitter.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportStream.h"
#include "Workbook.h"

namespace {

using kkm::fuzz::Escaped;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "==== fuzz check failed: %s: %s\n", what, Escaped(detail).c_str());
    std::abort();
}

// The package's bytes, read by minizip through functions of our own.
struct Memory {
    const std::string* Bytes = nullptr;
    std::uint64_t At = 0;
};

voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }
uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<Memory*>(stream);
    const std::uint64_t left = memory->Bytes->size() - std::min<std::uint64_t>(memory->At, memory->Bytes->size());
    const uLong got = static_cast<uLong>(std::min<std::uint64_t>(left, size));
    std::memcpy(buffer, memory->Bytes->data() + memory->At, got);
    memory->At += got;
    return got;
}
uLong WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->At; }
long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<Memory*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = memory->At;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = memory->Bytes->size();
    if (base + offset > memory->Bytes->size()) return -1;
    memory->At = base + offset;
    return 0;
}
int CloseMemory(voidpf, voidpf) { return 0; }
int ErrorOfMemory(voidpf, voidpf) { return 0; }

// Every part of the package by its name, read whole.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& package) {
    Memory memory{&package, 0};
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell64_file = TellMemory;
    functions.zseek64_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = ErrorOfMemory;
    functions.opaque = &memory;
    unzFile zip = unzOpen2_64("workbook.xlsx", &functions);
    if (zip == nullptr) Fail("a package minizip cannot open", package.substr(0, 64));
    std::vector<std::pair<std::string, std::string>> parts;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            Fail("a part without its entry", name);
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) Fail("a part that cannot be opened", name);
        std::string bytes(static_cast<std::size_t>(info.uncompressed_size), '\0');
        const int got = bytes.empty() ? 0 : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (got < 0 || static_cast<std::size_t>(got) != bytes.size()) Fail("a part cut short", name);
        char more = 0;
        if (unzReadCurrentFile(zip, &more, 1) != 0) Fail("a part longer than its entry says", name);
        if (unzCloseCurrentFile(zip) != UNZ_OK) Fail("a part whose CRC is wrong", name);
        parts.emplace_back(name, std::move(bytes));
    }
    unzClose(zip);
    return parts;
}

bool IsXml(const std::string& name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const kkm::NumberFormat format{(data[0] & 1) != 0 ? ',' : '.'};
    const std::uint32_t sheetRows = 4 + (data[0] >> 1) % 8;  // the fewest rows a sheet may have, and more
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<kkm::MonthSummary> months;
    std::vector<kkm::RecordSummary> records;
    kkm::ReportStream stream{kkm::ReportStream::Consumer{}};
    struct Gathered : kkm::RunSink {
        Gathered(std::vector<kkm::MonthSummary>& months, std::vector<kkm::RecordSummary>& records)
            : Months(months), Records(records) {}
        void Month(const kkm::MonthSummary& month) override { Months.push_back(month); }
        void Record(kkm::RecordSummary&& record) override { Records.push_back(std::move(record)); }
        std::vector<kkm::MonthSummary>& Months;
        std::vector<kkm::RecordSummary>& Records;
    } sink(months, records);
    kkm::ReportRun<kkm::ReportStream> run(stream, format, &sink);
    run.TellRecords();
    try {
        kkm::ForEachLine(source, [&](std::string_view text) { run.Read(text); });
        run.Close();
    } catch (const kkm::KkmError&) {
        return 0;  // a report that stops has no workbook
    }
    const std::vector<kkm::WorkbookSource> sources{{"source.txt", 0}};
    std::string package;
    try {
        package = kkm::WorkbookBytes({months, records, sources}, sheetRows);
    } catch (const kkm::KkmError&) {
        return 0;  // refused with a message (a sum beyond the amounts' range)
    }

    const auto parts = Parts(package);
    std::set<std::string> names;
    for (const auto& [name, bytes] : parts) {
        if (!names.insert(name).second) Fail("a part twice", name);
        if (!IsXml(name)) continue;
        QXmlStreamReader xml(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        while (!xml.atEnd()) xml.readNext();
        if (xml.hasError()) Fail("XML that does not parse", name + ": " + xml.errorString().toStdString());
    }
    for (const char* needed : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                               "xl/styles.xml", "docProps/core.xml", "xl/worksheets/sheet1.xml"}) {
        if (names.count(needed) == 0) Fail("a package without a part every workbook has", needed);
    }
    // Each part the content types name is in the package.
    const auto types = std::find_if(parts.begin(), parts.end(),
                                    [](const auto& part) { return part.first == "[Content_Types].xml"; });
    QXmlStreamReader xml(QByteArray(types->second.data(), static_cast<qsizetype>(types->second.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Override")) {
            const std::string part = xml.attributes().value(QLatin1String("PartName")).toString().toStdString();
            if (part.empty() || part[0] != '/' || names.count(part.substr(1)) == 0) {
                Fail("a part named by the content types and missing", part);
            }
        }
    }
    return 0;
}
