#pragma once
// The field workers: their list in the survey and site dialogs, and adding,
// editing and deleting them through the worker dialog.
#include <QString>
#include <QtGlobal>

class ComboBox;
class CommandButton;
class DataSource;
class Form;
class Frame;

void BearbeiterListeFuellen(ComboBox& namen, ComboBox& nummern, DataSource& ds);
// modus 0 add, 1 edit, 2 delete; namen is the calling dialog's name list (may be null for 1).
void BearbeiterVerwalten(quint8 modus, ComboBox* namen);

// After the worker dialog: select in the calling dialog's name list the worker
// last added, edited or current (gEditBearbeiterVorname/-Name), when it is listed.
void BearbeiterVorwaehlen(ComboBox& namen);

// The field-worker block that the survey and the site dialog both carry: the
// frame with the name list and the three buttons, German captions, at `top`
// in the container named (the window: ""); the buttons stand `buttonTop`
// below the frame's top.
void BearbeiterBlockBauen(Form& form, const QString& container, int top, int height, int buttonTop,
                          Frame*& fraBearbeiter, ComboBox*& cboBearbeiter, CommandButton*& cmdBearbeiterAdd,
                          CommandButton*& cmdBearbeiterEdit, CommandButton*& cmdBearbeiterDelete);
