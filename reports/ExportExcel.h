#pragma once
// The overview table: one spreadsheet row per joined survey row under two header
// rows in the output language, written as a new workbook in a temporary folder
// and left for the caller to show through gExcelApp.
class DataSource;

// `erhebungen` holds joined survey rows in the order of the sheet, its record
// count complete; `parameter` is the calling window's data source for the
// look-ups of parameter names (it is left on the last one). The language is
// gAusgabeSprache. Without a record nothing happens and gExcelApp stays as it is;
// a workbook that cannot be written is told in a message naming the file and
// the cause, and nothing is left of it.
void ExportExcel(DataSource& erhebungen, DataSource& parameter);
