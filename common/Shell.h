#pragma once
// The desktop shell (mail links, web pages, documents) and the window
// procedure that takes the close command away.
#include <QString>

class Form;

void SchliessenEntfernen(Form& fenster);
void MailSenden(const QString& adresse, const QString& betreff, const QString& text);
void DateiOeffnen(const QString& datei);
qint32 DokumentOeffnen(const QString& datei);
