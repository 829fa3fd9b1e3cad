// Reading printed PDF files back with the poppler tools (pdfinfo, pdftotext) in the print tests.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testpdf {

/// Whether pdfinfo and pdftotext are on the path; the tests that read PDF files skip without them.
inline bool PopplerPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

/// The standard output of a program, or an empty text when it does not finish within 30 s.
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The page count pdfinfo reads, or -1.
inline int PdfPages(const QString& path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

/// The text of one page (from 1), laid out as on the paper.
inline QString PdfText(const QString& path, int page) {
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                             QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace testpdf
