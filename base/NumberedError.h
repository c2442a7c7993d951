#pragma once
// A failure with a number and a text, as every layer reports it. The handler
// edge shows any of them the same way ("Fehler <number>: <text>"), without
// knowing which layer raised it.
#include <QString>
#include <stdexcept>

class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const QString& message) : std::runtime_error(message.toStdString()), m_number(number) {}
    int number() const { return m_number; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    int m_number;
};
