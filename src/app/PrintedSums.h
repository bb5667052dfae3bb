// The sums page on paper: A4 pages of the months, quarters and years of a
// report, for the print preview and for a PDF.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <vector>

#include "SumsPage.h"

class QPagedPaintDevice;
class QTextDocument;
class QTextFrame;

// The pages the sums are printed on: A4, upright, 15 mm margins.
QPageLayout SumsPageLayout();

// When the pages say they were printed: SOURCE_DATE_EPOCH (seconds since
// 1970, UTC) when it is set, so that a build or a test can pin it, and
// otherwise now, on the local clock.
QDateTime PrintTime();

// The title the pages, the PDF and the preview window carry.
QString SumsTitle();

// The printed text of the report: a title, the sources, the period; each
// year under its heading with its month and its quarter table; then the
// table of the years, the grand totals, the number of lines the check found
// and the date printed. A table that runs onto another page repeats its
// header row there. Amounts as the page shows them. Returns the years'
// frames, which PaintSumsPages keeps each on one page.
std::vector<QTextFrame*> FillSumsDocument(QTextDocument& document, const TSumsReport& report,
                                           const QDateTime& printed);

// Paints the report on the device's pages, as many as it takes, a year
// never parted between two pages unless it is longer than one, each page
// with "Page N of M" at its foot, and returns their number (0 when the device
// cannot be painted on). The device's page layout is used as it stands.
int PaintSumsPages(const TSumsReport& report, const QDateTime& printed, QPagedPaintDevice& device);

// The same pages as a PDF document, made in memory. Empty when the PDF
// could not be made.
QByteArray SumsPdf(const TSumsReport& report, const QDateTime& printed);
