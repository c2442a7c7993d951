#pragma once
// Sets a guide written in Markdown as a printed PDF: cover page, contents
// with page numbers, numbered chapters, the windows' pictures, running head
// and page numbers.
#include <QImage>
#include <QMap>
#include <QString>

// `quelle`: the guide's text; its head (between two lines "---") names the
// cover texts and the running head, its body is Markdown. Pictures are
// written ![text](name.png) and come from `bilder` by name. Throws
// std::runtime_error on a picture that is not there or a file that cannot be written.
void LeitfadenSetzen(const QString& quelle, const QMap<QString, QImage>& bilder, const QString& pdfDatei);

// The picture names a guide refers to, in order.
QStringList BilderImText(const QString& quelle);
