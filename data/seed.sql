-- Data that ships with the database: the cantons and every lookup text in
-- German ("de") and French ("fr").

-- Cantons by their federal numbers.
INSERT INTO tblKanton (KtNr, KtName, KtKurz) VALUES
    (1, 'Zürich', 'ZH'),
    (2, 'Bern', 'BE'),
    (3, 'Luzern', 'LU'),
    (4, 'Uri', 'UR'),
    (5, 'Schwyz', 'SZ'),
    (6, 'Obwalden', 'OW'),
    (7, 'Nidwalden', 'NW'),
    (8, 'Glarus', 'GL'),
    (9, 'Zug', 'ZG'),
    (10, 'Fribourg', 'FR'),
    (11, 'Solothurn', 'SO'),
    (12, 'Basel-Stadt', 'BS'),
    (13, 'Basel-Landschaft', 'BL'),
    (14, 'Schaffhausen', 'SH'),
    (15, 'Appenzell Ausserrhoden', 'AR'),
    (16, 'Appenzell Innerrhoden', 'AI'),
    (17, 'St. Gallen', 'SG'),
    (18, 'Graubünden', 'GR'),
    (19, 'Aargau', 'AG'),
    (20, 'Thurgau', 'TG'),
    (21, 'Ticino', 'TI'),
    (22, 'Vaud', 'VD'),
    (23, 'Valais', 'VS'),
    (24, 'Neuchâtel', 'NE'),
    (25, 'Genève', 'GE'),
    (26, 'Jura', 'JU');

-- Parameters by their row on the protocol sheet; 101 to 103 are the plant-growth lines.
INSERT INTO lutParameter (ParameterNr, ParameterSprache, ParameterText) VALUES
    (1, 'de', 'Pflanzenbewuchs'),           (1, 'fr', 'Végétation'),
    (2, 'de', 'Heterotropher Bewuchs'),     (2, 'fr', 'Organismes hétérotrophes'),
    (3, 'de', 'Eisensulfid'),               (3, 'fr', 'Sulfure de fer'),
    (4, 'de', 'Schlamm'),                   (4, 'fr', 'Boues'),
    (5, 'de', 'Schaum'),                    (5, 'fr', 'Mousse'),
    (6, 'de', 'Trübung'),                   (6, 'fr', 'Turbidité'),
    (7, 'de', 'Verfärbung'),                (7, 'fr', 'Coloration'),
    (8, 'de', 'Geruch'),                    (8, 'fr', 'Odeur'),
    (9, 'de', 'Kolmation'),                 (9, 'fr', 'Colmatage'),
    (10, 'de', 'Feststoffe'),               (10, 'fr', 'Déchets solides'),
    (101, 'de', 'Algen'),                   (101, 'fr', 'Algues'),
    (102, 'de', 'Moose'),                   (102, 'fr', 'Mousses aquatiques'),
    (103, 'de', 'Makrophyten'),             (103, 'fr', 'Macrophytes');

-- Level captions: scale (RangeIndex), level 1 to 3 (RangeValue).
--  1 plant-growth column heads       2 heterotrophic growth, iron sulphide
--  3 sludge, foam                    4 turbidity (de: also discolouration, clogging)
--  5 odour (fr: also discolouration) 6 clogging (fr)
--  7 solid waste                     8 current
INSERT INTO lutRange (RangeIndex, RangeText, RangeValue, RangeSprache) VALUES
    (1, 'kein', 1, 'de'),       (1, 'mittel', 2, 'de'),     (1, 'viel', 3, 'de'),
    (1, 'absent', 1, 'fr'),     (1, 'moyen', 2, 'fr'),      (1, 'abondant', 3, 'fr'),
    (2, 'kein', 1, 'de'),       (2, 'wenig', 2, 'de'),      (2, 'viel', 3, 'de'),
    (2, 'aucun', 1, 'fr'),      (2, 'peu', 2, 'fr'),        (2, 'beaucoup', 3, 'fr'),
    (3, 'kein', 1, 'de'),       (3, 'wenig', 2, 'de'),      (3, 'viel', 3, 'de'),
    (3, 'absente', 1, 'fr'),    (3, 'peu', 2, 'fr'),        (3, 'beaucoup', 3, 'fr'),
    (4, 'keine', 1, 'de'),      (4, 'leicht', 2, 'de'),     (4, 'stark', 3, 'de'),
    (4, 'aucune', 1, 'fr'),     (4, 'légère', 2, 'fr'),     (4, 'forte', 3, 'fr'),
    (5, 'kein', 1, 'de'),       (5, 'leicht', 2, 'de'),     (5, 'stark', 3, 'de'),
    (5, 'aucune', 1, 'fr'),     (5, 'faible', 2, 'fr'),     (5, 'forte', 3, 'fr'),
    (6, 'keine', 1, 'de'),      (6, 'leicht', 2, 'de'),     (6, 'stark', 3, 'de'),
    (6, 'aucun', 1, 'fr'),      (6, 'faible', 2, 'fr'),     (6, 'fort', 3, 'fr'),
    (7, 'keine', 1, 'de'),      (7, 'wenig', 2, 'de'),      (7, 'viel', 3, 'de'),
    (7, 'aucun', 1, 'fr'),      (7, 'peu', 2, 'fr'),        (7, 'beaucoup', 3, 'fr'),
    (8, 'schwach', 1, 'de'),    (8, 'mittel', 2, 'de'),     (8, 'stark', 3, 'de'),
    (8, 'faible', 1, 'fr'),     (8, 'moyen', 2, 'fr'),      (8, 'fort', 3, 'fr');

INSERT INTO lutOrigin (OriginID, OriginText, OriginSprache) VALUES
    (1, 'natürlich', 'de'),     (1, 'naturelle', 'fr'),
    (2, 'anthropogen', 'de'),   (2, 'anthropique', 'fr'),
    (3, 'unklar', 'de'),        (3, 'incertaine', 'fr');

-- Origins of solid waste; both ticked is stored as 3.
INSERT INTO lutOriginFs (OriginFsID, OriginFsText, OriginFsSprache) VALUES
    (1, 'Siedlung', 'de'),          (1, 'habitat', 'fr'),
    (2, 'Landwirtschaft', 'de'),    (2, 'agriculture', 'fr');

INSERT INTO lutVerfaerbungArt (VfArtID, VfArtText, VfArtSprache) VALUES
    (1, 'gelöst', 'de'),        (1, 'dissoute', 'fr'),
    (2, 'partikulär', 'de'),    (2, 'particulaire', 'fr');

-- Keys 1 and 2 are the boxes of the printed sheet. Rows 0 and 99 are kept for
-- old data and are never offered.
INSERT INTO lutWitterung (WitterungID, WitterungText, WitterungSprache) VALUES
    (0, '(keine)', 'de'),       (0, '(aucune)', 'fr'),
    (1, 'trocken', 'de'),       (1, 'sec', 'fr'),
    (2, 'Regen', 'de'),         (2, 'pluie', 'fr'),
    (3, 'Schnee', 'de'),        (3, 'neige', 'fr'),
    (4, 'bewölkt', 'de'),       (4, 'nuageux', 'fr'),
    (5, 'Gewitter', 'de'),      (5, 'orage', 'fr'),
    (99, 'unbekannt', 'de'),    (99, 'inconnu', 'fr');

-- Starting picklist of plant-growth remarks.
INSERT INTO lutPbBem (PbBemText, PbBemSprache) VALUES
    ('Fadenalgen', 'de'),
    ('Kieselalgen', 'de'),
    ('beschattet', 'de'),
    ('frisch gemäht', 'de'),
    ('algues filamenteuses', 'fr'),
    ('diatomées', 'fr'),
    ('ombragé', 'fr'),
    ('fraîchement fauché', 'fr');
