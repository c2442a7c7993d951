#pragma once
// A number as the program writes it for the user and into criteria: a whole
// number as its digits alone, without decimals or exponent; any other in one
// of two forms.
#include <QString>

enum class DecimalForm {
    Shortest,  // up to 15 significant digits, an exponent where that is shorter, a point (lists, criteria)
    Plain,     // up to ten decimals, never an exponent, the regional decimal sign (the documents' text fields)
};

QString decimalText(double d, DecimalForm form = DecimalForm::Shortest);
