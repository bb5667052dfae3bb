/*
 * Builds the sums report as a rich text document and paints it page by page on a paged device.
 * SumsPdf sets up a PDF writer over a memory buffer and hands it to PaintSumsPages, which has
 * FillSumsDocument write the text, sets the page size, lets KeepYearsTogether add page breaks and
 * only then counts and draws the pages. One text cursor runs through the filling: each helper
 * takes it by reference and must leave it where the next paragraph or table belongs.
 */
#include "PrintedSums.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "Workbook.h"

namespace {

using kkm::TableGrain;

// The face of the pages: the desktop's own, at a size that reads well on
// paper and leaves a year's tables room on one page.
constexpr qreal kTextPoints = 10;
constexpr qreal kTitlePoints = 15;
constexpr qreal kHeadingPoints = 11.5;

QTextCharFormat TextFormat(qreal points, bool bold = false) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Opens a new block for the text, so it suits every paragraph but the document's or a frame's
// first: there the block exists already, and a call would leave an empty line above.
void AddParagraph(QTextCursor& cursor, const QString& text, const QTextCharFormat& format, qreal spaceBefore = 0,
                  qreal spaceAfter = 0) {
    QTextBlockFormat block;
    block.setTopMargin(spaceBefore);
    block.setBottomMargin(spaceAfter);
    cursor.insertBlock(block, format);
    cursor.insertText(text, format);
}

// One table of the report: its heading, a header row that the layout
// repeats on every page the table runs onto, and a row per period.
QTextTable* AddTable(QTextCursor& cursor, const QString& heading, const std::vector<TSumsRow>& rows, TableGrain by) {
    AddParagraph(cursor, heading, TextFormat(kHeadingPoints, true), 8, 3);
    const QStringList headings = SumsHeadings(by);
    const int columns = static_cast<int>(headings.size());

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setAlignment(Qt::AlignLeft);
    // One row more than there are periods, for the header: three periods make four rows, and
    // period i lands in row i + 1. With no periods the header stands alone.
    QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 1, columns, format);

    const QChar mark = LocaleDecimalMark();
    const auto put = [&](int row, int column, const QString& text, bool bold) {
        QTextTableCell cell = table->cellAt(row, column);
        // A new cell already holds one empty block; it is formatted and filled in place, so that
        // no blank line is added to the cell.
        QTextCursor at = cell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(IsSumsNumberColumn(by, column) ? Qt::AlignRight : Qt::AlignLeft);
        at.setBlockFormat(block);
        at.insertText(text, TextFormat(kTextPoints, bold));
    };
    for (int column = 0; column < columns; ++column) {
        put(0, column, headings[column], true);
        QTextTableCellFormat shade;
        shade.setBackground(QColor(0xe8, 0xe8, 0xe8));
        table->cellAt(0, column).setFormat(shade);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The cells are indexed by the heading columns, so SumsCells must give at least as many
        // texts as SumsHeadings does for the same grain.
        const QStringList cells = SumsCells(rows[i], by, mark);
        for (int column = 0; column < columns; ++column) put(static_cast<int>(i) + 1, column, cells[column], false);
    }
    // On to the block after the table, in the frame the table stands in.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    return table;
}

// Moves each year that the pages would part onto a page of its own: the
// layout is asked where the year's frame begins and ends, and a year that
// runs over a page's end (and does not start a page already) breaks the
// page before it. A year longer than a page runs on, its tables' header
// rows repeated.
void KeepYearsTogether(QTextDocument& document, const std::vector<QTextFrame*>& years, qreal pageHeight) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Goes in document order and asks the layout anew for each year, since a break set before one
    // year moves the years after it.
    for (QTextFrame* year : years) {
        const QRectF place = layout->frameBoundingRect(year);
        // With pages 1000 high, a year from 1700 to 2300 begins on page 1 (counted from 0), 700
        // below its top, and ends past 2000, so it gets a break. One from 1100 to 1900 stays where
        // it is.
        const qreal page = std::floor(place.top() / pageHeight);
        // A distance below one unit counts as the page's top, so that rounding in the layout does
        // not cause a needless break.
        const bool startsAPage = place.top() - page * pageHeight < 1;
        if (startsAPage || place.bottom() <= (page + 1) * pageHeight) continue;
        QTextFrameFormat format = year->frameFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        year->setFrameFormat(format);
    }
}

}  // namespace

QPageLayout SumsPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QDateTime PrintTime() {
    const QByteArray text = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qlonglong seconds = text.toLongLong(&ok);
    // An unset, empty, non-numeric or negative value falls through to the clock.
    if (ok && seconds >= 0) return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return QDateTime::currentDateTime();
}

QString SumsTitle() {
    return QCoreApplication::translate("PrintedSums", "Sales and returns by months, quarters and years");
}

std::vector<QTextFrame*> FillSumsDocument(QTextDocument& document, const TSumsReport& report,
                                           const QDateTime& printed) {
    // Whatever the document held goes first, so the same one can be filled again.
    document.clear();
    QFont face = QGuiApplication::font();
    face.setPointSizeF(kTextPoints);
    document.setDefaultFont(face);
    // The page layout's margins already keep the text off the paper's edge; a document margin
    // would add to them.
    document.setDocumentMargin(0);

    QTextCursor cursor(&document);
    const QTextCharFormat text = TextFormat(kTextPoints);
    {
        // The first block is there already: the title goes into it.
        QTextBlockFormat block;
        block.setBottomMargin(6);
        cursor.setBlockFormat(block);
        cursor.insertText(SumsTitle(), TextFormat(kTitlePoints, true));
    }
    const QString sources = report.Sources.join(QStringLiteral(", "));
    if (!sources.isEmpty()) {
        const QString line = report.Sources.size() == 1 ? QCoreApplication::translate("PrintedSums", "Source: %1")
                                                        : QCoreApplication::translate("PrintedSums", "Sources: %1");
        AddParagraph(cursor, line.arg(sources), text);
    }
    const QString period =
        report.Period.isEmpty() ? QCoreApplication::translate("PrintedSums", "no dated record") : report.Period;
    AddParagraph(cursor, QCoreApplication::translate("PrintedSums", "Period: %1").arg(period), text);

    // Each year with its months and its quarters; then the years, the
    // totals and the rest.
    const std::vector<TSumsRow> months = SumsRows(report.Months, TableGrain::Month);
    const std::vector<TSumsRow> quarters = SumsRows(report.Months, TableGrain::Quarter);
    const std::vector<TSumsRow> years = SumsRows(report.Months, TableGrain::Year);
    // Picks one year's rows and keeps their order, so the months and quarters are worked out once
    // for the whole report and then shared out among the years.
    const auto ofYear = [](const std::vector<TSumsRow>& rows, std::uint16_t year) {
        std::vector<TSumsRow> held;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(held),
                     [year](const TSumsRow& row) { return row.Year == year; });
        return held;
    };
    std::vector<QTextFrame*> printedYears;
    for (const TSumsRow& total : years) {
        // A frame of its own, which a page break can move as a whole; its
        // first block, there already, takes the heading.
        QTextFrameFormat frame;
        frame.setTopMargin(10);
        // insertFrame leaves the cursor inside the new frame, so the heading and both tables below
        // are written into it.
        QTextFrame* year = cursor.insertFrame(frame);
        cursor.insertText(QString::number(total.Year), TextFormat(kTitlePoints - 2, true));
        AddTable(cursor, QString::fromUtf8(kkm::MonthSheetName), ofYear(months, total.Year), TableGrain::Month);
        AddTable(cursor, QString::fromUtf8(kkm::QuarterSheetName), ofYear(quarters, total.Year), TableGrain::Quarter);
        printedYears.push_back(year);
        // Steps from the frame's last block to the one after it. Without this the next year would
        // be nested in this one, and a break before the outer frame would move both.
        cursor = year->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }
    AddTable(cursor, QString::fromUtf8(kkm::YearSheetName), years, TableGrain::Year);

    const QChar mark = LocaleDecimalMark();
    // Takes its own copy of the amount, so the report stays as it was: 12.50 becomes 12,50 where
    // the mark is a comma.
    const auto withMark = [mark](QString amount) { return amount.replace(u'.', mark); };
    const QString totals = QCoreApplication::translate("PrintedSums", "Grand totals: sales %1, returns %2");
    AddParagraph(cursor, totals.arg(withMark(report.Sales), withMark(report.Returns)), TextFormat(kTextPoints, true),
                 10);
    // The count given for %n is an int, so a larger number of findings is held at INT_MAX instead
    // of wrapping round.
    const int findings = static_cast<int>(std::min<std::size_t>(report.Findings, INT_MAX));
    const QString check =
        findings == 0   ? QCoreApplication::translate("PrintedSums", "Check: every line reads as written.")
        : findings == 1 ? QCoreApplication::translate("PrintedSums", "Check: 1 line reads otherwise than written.")
                        : QCoreApplication::translate("PrintedSums", "Check: %n lines read otherwise than written.",
                                                      nullptr, findings);
    AddParagraph(cursor, check, text);
    const QString date = QLocale().toString(printed, QLocale::ShortFormat);
    AddParagraph(cursor, QCoreApplication::translate("PrintedSums", "Printed: %1").arg(date), text, 6);
    return printedYears;
}

int PaintSumsPages(const TSumsReport& report, const QDateTime& printed, QPagedPaintDevice& device) {
    QTextDocument document;
    // Laid out for the device, whose resolution the faces are measured in.
    document.documentLayout()->setPaintDevice(&device);
    const std::vector<QTextFrame*> years = FillSumsDocument(document, report, printed);

    QFont footFace = document.defaultFont();
    footFace.setPointSizeF(kTextPoints - 1);
    const QFontMetricsF foot(footFace, &device);
    const qreal width = device.width();
    const qreal height = device.height();
    // A strip two text lines high is kept free at the bottom for the page number: on a device 4000
    // units high with a line of 100, the text gets 3800.
    const qreal footHeight = foot.height() * 2;
    const qreal pageHeight = height - footHeight;
    document.setPageSize(QSizeF(width, pageHeight));
    // Needs the page size set above, and must come before the count below, since each break it
    // adds can make the document longer.
    KeepYearsTogether(document, years, pageHeight);
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (int page = 0; page < pages; ++page) {
        // Painting begins on the first page, so a new one is asked for only from the second on. If
        // that fails, the pages finished so far are returned: a failure at index 2 returns 2.
        if (page > 0 && !device.newPage()) return page;
        painter.save();
        // The document is one tall column, and each page shows a band of it. With pages 3800 high,
        // index 2 shifts it up by 7600, so that 7600 to 11400 falls on the device's 0 to 3800.
        painter.translate(0, -page * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * pageHeight, width, pageHeight);
        // The default palette follows the desktop, where a dark theme's light text would be hard
        // to read on white paper.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, which would otherwise keep the page number below from
        // showing: it is placed in the device's own coordinates, under the text area.
        painter.restore();
        painter.setFont(footFace);
        painter.setPen(Qt::black);
        const QString number = QCoreApplication::translate("PrintedSums", "Page %1 of %2").arg(page + 1).arg(pages);
        painter.drawText(QRectF(0, pageHeight, width, footHeight), Qt::AlignRight | Qt::AlignBottom, number);
    }
    painter.end();
    return pages;
}

QByteArray SumsPdf(const TSumsReport& report, const QDateTime& printed) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Set before painting, because PaintSumsPages takes the width and height of the pages from
        // the writer.
        writer.setPageLayout(SumsPageLayout());
        writer.setTitle(SumsTitle());
        writer.setCreator(QCoreApplication::applicationName());
        if (PaintSumsPages(report, printed, writer) == 0) return {};
    }
    // Read only after the inner scope has destroyed the writer, so that nothing is left to write
    // to the buffer.
    return buffer.data();
}
