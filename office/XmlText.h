#pragma once
// Text for the XML of both office formats: the word-processor documents and
// the workbooks hold only what XML 1.0 allows.
#include <QString>

// The text without the characters XML 1.0 forbids: control characters other
// than tab, line feed and carriage return (NUL among them: what follows a NUL
// stays), U+FFFE, U+FFFF and unpaired surrogates. A text without any of them
// comes back as it is, not copied.
QString XmlTauglich(const QString& text);
