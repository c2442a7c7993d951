-- Survey database: master data, surveys, lookup texts (German and French).
-- Column order is part of the file format: windows and exports read columns
-- by position. Keys are assigned by the database. Dates are ISO text
-- ('yyyy-mm-dd'), flags 0/1.
--
-- Only SQLite's built-in collations are declared, so that any SQLite tool
-- opens, queries and checks the file. The texts that are sorted or compared
-- carry NOCASE; on its own connections the program replaces NOCASE with a
-- comparison that also ignores the case of umlauts and sorts ä with a. No
-- index covers a NOCASE column, because an index is ordered by the comparison
-- of whoever wrote it. Language codes and remarks carry no collation.

-- Version of this schema; version 1 declared a collation of the program's own
-- ("DE"), version 2 had a narrower survey index; both are upgraded in place
-- when they are opened.
PRAGMA user_version = 3;

CREATE TABLE tblKanton (
    KtNr        INTEGER PRIMARY KEY,
    KtName      TEXT COLLATE NOCASE,
    KtKurz      TEXT
);

CREATE TABLE tblGewaesser (
    GewID           INTEGER PRIMARY KEY AUTOINCREMENT,
    GewNrVELMAR     INTEGER,
    GewName         TEXT COLLATE NOCASE,
    ErfassungKtNr   INTEGER
);

CREATE TABLE tblGewKt (
    GewKtID     INTEGER PRIMARY KEY AUTOINCREMENT,
    GewID       INTEGER NOT NULL REFERENCES tblGewaesser (GewID) ON DELETE CASCADE,
    GewNrKt     TEXT COLLATE NOCASE,
    KtNr        INTEGER NOT NULL REFERENCES tblKanton (KtNr),
    GewKtStatus INTEGER
);
-- The site list looks an entry up by water body and canton, the water-body
-- lists take a canton's entries.
CREATE INDEX idxGewKtGewID ON tblGewKt (GewID, KtNr);
CREATE INDEX idxGewKtKtNr ON tblGewKt (KtNr, GewID);

CREATE TABLE tblUntersuchungsstelle (
    UsID        INTEGER PRIMARY KEY AUTOINCREMENT,
    UsNr        TEXT COLLATE NOCASE,
    UsGewKtID   INTEGER NOT NULL REFERENCES tblGewKt (GewKtID) ON DELETE CASCADE,
    UsName      TEXT COLLATE NOCASE,
    UsXKoord    REAL,
    UsYKoord    REAL
);
CREATE INDEX idxUsGewKtID ON tblUntersuchungsstelle (UsGewKtID);

CREATE TABLE tblBearbeiter (
    BearbeiterNr        INTEGER PRIMARY KEY AUTOINCREMENT,
    FirmaID             INTEGER DEFAULT 1,
    BearbeiterName      TEXT COLLATE NOCASE,
    BearbeiterVorname   TEXT COLLATE NOCASE
);

-- One survey: one site, one date, one field worker (a worker who has surveys
-- cannot be deleted: the reference has no cascade). Defaults are what a new
-- survey must hold before the sheet has saved it: -1 = missing, status 1
-- (incomplete), flags off, texts Null.
CREATE TABLE tblErhebung (
    ErhebungID          INTEGER PRIMARY KEY AUTOINCREMENT,
    UsID                INTEGER NOT NULL REFERENCES tblUntersuchungsstelle (UsID) ON DELETE CASCADE,
    Datum               DATE,
    BearbeiterNr        INTEGER REFERENCES tblBearbeiter (BearbeiterNr),
    Bem                 TEXT,
    WitterungID         INTEGER NOT NULL DEFAULT -1,
    Stroemung           INTEGER NOT NULL DEFAULT -1,
    PbAlgen             INTEGER NOT NULL DEFAULT -1,
    PbMoose             INTEGER NOT NULL DEFAULT -1,
    PbMakrophyten       INTEGER NOT NULL DEFAULT -1,
    PbBem               TEXT,
    HetBewRange         INTEGER NOT NULL DEFAULT -1,
    HetBewOrigin        INTEGER NOT NULL DEFAULT -1,
    HetBewsL            BOOLEAN NOT NULL DEFAULT 0,
    HetBewAb            BOOLEAN NOT NULL DEFAULT 0,
    HetBewGu            BOOLEAN NOT NULL DEFAULT 0,
    HetBewDr            BOOLEAN NOT NULL DEFAULT 0,
    HetBewAn            BOOLEAN NOT NULL DEFAULT 0,
    HetBewBem           TEXT,
    EisensulfidRange    INTEGER NOT NULL DEFAULT -1,
    EisensulfidOrigin   INTEGER NOT NULL DEFAULT -1,
    EisensulfidsL       BOOLEAN NOT NULL DEFAULT 0,
    EisensulfidAb       BOOLEAN NOT NULL DEFAULT 0,
    EisensulfidGu       BOOLEAN NOT NULL DEFAULT 0,
    EisensulfidDr       BOOLEAN NOT NULL DEFAULT 0,
    EisensulfidAn       BOOLEAN NOT NULL DEFAULT 0,
    EisensulfidBem      TEXT,
    SchlammRange        INTEGER NOT NULL DEFAULT -1,
    SchlammOrigin       INTEGER NOT NULL DEFAULT -1,
    SchlammsL           BOOLEAN NOT NULL DEFAULT 0,
    SchlammAb           BOOLEAN NOT NULL DEFAULT 0,
    SchlammGu           BOOLEAN NOT NULL DEFAULT 0,
    SchlammDr           BOOLEAN NOT NULL DEFAULT 0,
    SchlammAn           BOOLEAN NOT NULL DEFAULT 0,
    SchlammBem          TEXT,
    SchaumRange         INTEGER NOT NULL DEFAULT -1,
    SchaumOrigin        INTEGER NOT NULL DEFAULT -1,
    SchaumsL            BOOLEAN NOT NULL DEFAULT 0,
    SchaumAb            BOOLEAN NOT NULL DEFAULT 0,
    SchaumGu            BOOLEAN NOT NULL DEFAULT 0,
    SchaumDr            BOOLEAN NOT NULL DEFAULT 0,
    SchaumMo            BOOLEAN NOT NULL DEFAULT 0,
    SchaumSe            BOOLEAN NOT NULL DEFAULT 0,
    SchaumRa            BOOLEAN NOT NULL DEFAULT 0,
    SchaumAn            BOOLEAN NOT NULL DEFAULT 0,
    SchaumBem           TEXT,
    TruebungRange       INTEGER NOT NULL DEFAULT -1,
    TruebungOrigin      INTEGER NOT NULL DEFAULT -1,
    TruebungAb          BOOLEAN NOT NULL DEFAULT 0,
    TruebungBa          BOOLEAN NOT NULL DEFAULT 0,
    TruebungKw          BOOLEAN NOT NULL DEFAULT 0,
    TruebungUf          BOOLEAN NOT NULL DEFAULT 0,
    TruebungMo          BOOLEAN NOT NULL DEFAULT 0,
    TruebungSe          BOOLEAN NOT NULL DEFAULT 0,
    TruebungGl          BOOLEAN NOT NULL DEFAULT 0,
    TruebungBb          BOOLEAN NOT NULL DEFAULT 0,
    TruebungAn          BOOLEAN NOT NULL DEFAULT 0,
    TruebungBem         TEXT,
    VerfaerbungRange    INTEGER NOT NULL DEFAULT -1,
    VerfaerbungOrigin   INTEGER NOT NULL DEFAULT -1,
    VerfaerbungFarbe    TEXT,
    VerfaerbungArt      INTEGER NOT NULL DEFAULT -1,
    VerfaerbungAb       BOOLEAN NOT NULL DEFAULT 0,
    VerfaerbungBa       BOOLEAN NOT NULL DEFAULT 0,
    VerfaerbungSe       BOOLEAN NOT NULL DEFAULT 0,
    VerfaerbungMo       BOOLEAN NOT NULL DEFAULT 0,
    VerfaerbungAn       BOOLEAN NOT NULL DEFAULT 0,
    VerfaerbungBem      TEXT,
    GeruchRange         INTEGER NOT NULL DEFAULT -1,
    GeruchOrigin        INTEGER NOT NULL DEFAULT -1,
    GeruchAb            BOOLEAN NOT NULL DEFAULT 0,
    GeruchWm            BOOLEAN NOT NULL DEFAULT 0,
    GeruchGu            BOOLEAN NOT NULL DEFAULT 0,
    GeruchFa            BOOLEAN NOT NULL DEFAULT 0,
    GeruchAn            BOOLEAN NOT NULL DEFAULT 0,
    GeruchBem           TEXT,
    KolmationRange      INTEGER NOT NULL DEFAULT -1,
    KolmationOrigin     INTEGER NOT NULL DEFAULT -1,
    FeststoffeRange     INTEGER NOT NULL DEFAULT -1,
    FeststoffeOrigin    INTEGER NOT NULL DEFAULT -1,
    FeststoffeVe        BOOLEAN NOT NULL DEFAULT 0,
    FeststoffeKe        BOOLEAN NOT NULL DEFAULT 0,
    FeststoffeHy        BOOLEAN NOT NULL DEFAULT 0,
    FeststoffeWc        BOOLEAN NOT NULL DEFAULT 0,
    FeststoffeAn        BOOLEAN NOT NULL DEFAULT 0,
    FeststoffeBem       TEXT,
    ErhebungStatus      INTEGER NOT NULL DEFAULT 1
);
-- A site's surveys, newest first, without a sort. It also holds what the
-- query window's lists and date bounds read of a survey (date, field worker,
-- status), so that a canton's thousands of surveys are found without reading
-- their rows.
CREATE INDEX idxErhebungUsIDDatum ON tblErhebung (UsID, Datum, BearbeiterNr, ErhebungStatus);
CREATE INDEX idxErhebungBearbeiterNr ON tblErhebung (BearbeiterNr);

-- Lookup tables: one row per number and language ("de", "fr"). Readers take
-- the caption from position 1.

-- ParameterNr 1 to 10 are the rows of the sheet's parameter matrix (1 plant
-- growth ... 10 solid waste); 101 to 103 the three plant-growth lines.
CREATE TABLE lutParameter (
    ParameterNr         INTEGER NOT NULL,
    ParameterSprache    TEXT NOT NULL,
    ParameterText       TEXT,
    PRIMARY KEY (ParameterNr, ParameterSprache)
);

-- RangeIndex is the scale (1-8), RangeValue the level on it (1-3).
CREATE TABLE lutRange (
    RangeIndex      INTEGER NOT NULL,
    RangeText       TEXT,
    RangeValue      INTEGER NOT NULL,
    RangeSprache    TEXT NOT NULL,
    PRIMARY KEY (RangeIndex, RangeValue, RangeSprache)
);

CREATE TABLE lutOrigin (
    OriginID        INTEGER NOT NULL,
    OriginText      TEXT,
    OriginSprache   TEXT NOT NULL,
    PRIMARY KEY (OriginID, OriginSprache)
);

CREATE TABLE lutOriginFs (
    OriginFsID      INTEGER NOT NULL,
    OriginFsText    TEXT,
    OriginFsSprache TEXT NOT NULL,
    PRIMARY KEY (OriginFsID, OriginFsSprache)
);

CREATE TABLE lutVerfaerbungArt (
    VfArtID         INTEGER NOT NULL,
    VfArtText       TEXT,
    VfArtSprache    TEXT NOT NULL,
    PRIMARY KEY (VfArtID, VfArtSprache)
);

-- Keys 1 to 98 are offered on the sheet; 0 and 99 and above never are.
CREATE TABLE lutWitterung (
    WitterungID         INTEGER NOT NULL,
    WitterungText       TEXT COLLATE NOCASE,
    WitterungSprache    TEXT NOT NULL,
    PRIMARY KEY (WitterungID, WitterungSprache)
);

-- The plant-growth remark picklist; users add and delete rows.
CREATE TABLE lutPbBem (
    PbBemID         INTEGER PRIMARY KEY AUTOINCREMENT,
    PbBemText       TEXT COLLATE NOCASE,
    PbBemSprache    TEXT NOT NULL
);

-- Incomplete surveys with their water body, site and field worker.
CREATE VIEW qryMissingValues AS
SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName,
       tblUntersuchungsstelle.UsNr, tblUntersuchungsstelle.UsName,
       tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord,
       tblErhebung.Datum, tblBearbeiter.BearbeiterVorname, tblBearbeiter.BearbeiterName
FROM tblKanton
     INNER JOIN tblGewKt ON tblKanton.KtNr = tblGewKt.KtNr
     INNER JOIN tblGewaesser ON tblGewaesser.GewID = tblGewKt.GewID
     INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID
     INNER JOIN tblErhebung ON tblUntersuchungsstelle.UsID = tblErhebung.UsID
     INNER JOIN tblBearbeiter ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr
WHERE tblErhebung.ErhebungStatus <= 1
ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum;
