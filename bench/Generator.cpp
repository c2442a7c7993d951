// A large database that looks like an office's: cantons and lookup texts from
// the program's own seed; water bodies, cantonal entries, sites, field workers
// and surveys drawn from a seeded generator, skewed the way real data is (a
// big canton, one long river with many sites, one site surveyed very often).
#include "bench/Generator.h"
#include "bench/Rng.h"
#include "data/Database.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

// ---- sizes --------------------------------------------------------------------------------------

constexpr int WaterBodies = 3000;
constexpr int BernHome = 760;         // water bodies created in Bern; a few more have an entry there
constexpr int Sites = 10000;
constexpr int SitesOnBiggest = 300;   // Bern's entry of the Aare
// Lower than SitesOnBiggest, so that no other entry can overtake the Aare in Bern;
// SurveysCapOthers stands in the same relation to SurveysAtBiggest.
constexpr int SitesCapOthers = 120;
constexpr int SurveysAtBiggest = 200; // site "1" of that entry
constexpr int SurveysCapOthers = 150;
constexpr int Workers = 300;
constexpr int FirstYear = 1995;
constexpr int BernNr = 2;

enum Lang { De, Fr, It };

// The weights are relative shares, not counts. The number nr goes into the database, while the
// structs below refer to a canton by its position in Cantons.
struct Canton {
    int nr;
    const char* kurz;
    int homeWeight;   // share of the water bodies created there
    int extraWeight;  // share of the further cantonal entries
    Lang lang;
    Lang second;      // a bilingual canton's other language ...
    int secondPct;    // ... and how often its names are in it
    int x, y;         // rough centre on the Swiss grid
};

// Bern's homeWeight is 0 because homeCounts() gives it the fixed BernHome instead; its extraWeight
// still lets water bodies of other cantons have an entry there.
const Canton Cantons[] = {
    {1, "ZH", 260, 260, De, De, 0, 685000, 255000},  {2, "BE", 0, 80, De, Fr, 15, 610000, 180000},
    {3, "LU", 150, 150, De, De, 0, 655000, 215000},  {4, "UR", 50, 50, De, De, 0, 692000, 185000},
    {5, "SZ", 70, 70, De, De, 0, 700000, 215000},    {6, "OW", 30, 30, De, De, 0, 660000, 190000},
    {7, "NW", 25, 25, De, De, 0, 672000, 200000},    {8, "GL", 40, 40, De, De, 0, 722000, 205000},
    {9, "ZG", 30, 30, De, De, 0, 682000, 225000},    {10, "FR", 150, 150, Fr, De, 30, 575000, 175000},
    {11, "SO", 90, 90, De, De, 0, 610000, 235000},   {12, "BS", 10, 10, De, De, 0, 612000, 267000},
    {13, "BL", 70, 70, De, De, 0, 620000, 255000},   {14, "SH", 40, 40, De, De, 0, 690000, 285000},
    {15, "AR", 35, 35, De, De, 0, 745000, 250000},   {16, "AI", 20, 20, De, De, 0, 750000, 242000},
    {17, "SG", 190, 190, De, De, 0, 735000, 235000}, {18, "GR", 220, 220, De, It, 20, 760000, 175000},
    {19, "AG", 190, 190, De, De, 0, 650000, 250000}, {20, "TG", 120, 120, De, De, 0, 720000, 270000},
    {21, "TI", 160, 160, It, It, 0, 715000, 110000}, {22, "VD", 230, 230, Fr, Fr, 0, 535000, 160000},
    {23, "VS", 190, 190, Fr, De, 35, 610000, 110000}, {24, "NE", 60, 60, Fr, Fr, 0, 550000, 205000},
    {25, "GE", 40, 40, Fr, Fr, 0, 500000, 118000},   {26, "JU", 60, 60, Fr, Fr, 0, 580000, 240000},
};
constexpr int CantonCount = int(sizeof(Cantons) / sizeof(Cantons[0]));

// Turns a canton number into its position in the table: number 2 gives index 1. Results of this
// function must not be written to the database as they are; Cantons[index].nr is the number to
// store.
int cantonIndex(int nr)
{
    for (int i = 0; i < CantonCount; ++i)
        if (Cantons[i].nr == nr)
            return i;
    throw std::logic_error("no such canton");
}

// ---- names --------------------------------------------------------------------------------------

using Words = std::vector<std::string>;

const Words DePrefix = {"Mühle", "Dorf", "Schwarz", "Rot", "Weiss", "Brünnen", "Tal", "Grund", "Wald", "Säge",
                        "Hasli", "Büren", "Höll", "Lauter", "Rüti", "Moos", "Stein", "Kalt", "Sulz", "Brand",
                        "Eich", "Linden", "Bären", "Fuchs", "Wolf", "Hirsch", "Buch", "Tann", "Erli", "Hägli",
                        "Chräbs", "Jäger", "Schön", "Chlösterli", "Fisch", "Hof", "Schloss", "Ried", "Matt",
                        "Bruder", "Chilch", "Rüeggis", "Lützel", "Grüen", "Schür", "Wyden", "Ey", "Hubel", "Bühl",
                        "Gäbel", "Rossweid", "Mösli", "Trüeb", "Schwändi"};
// The first three endings must stay the masculine ones: after an adjective such as "Oberer ",
// waterBodyName() draws from just these three.
const Words DeSuffix = {"bach", "graben", "kanal", "bächli", "gräbli", "wasser", "runs", "giessen"};
const Words DeQualifier = {"Oberer ", "Unterer ", "Kleiner ", "Grosser ", "Alter ", "Neuer "};
const Words DeRiver = {"Emme", "Gürbe", "Kander", "Simme", "Saane", "Zulg", "Rotache", "Chise", "Urtene", "Sense",
                       "Schwarzwasser", "Lütschine", "Langete", "Önz", "Worble", "Biberen", "Limpach", "Ösch",
                       "Ilfis", "Engstlige", "Suld", "Aabach", "Glatt", "Töss", "Sihl", "Reuss", "Limmat", "Thur",
                       "Sitter", "Linth", "Murg", "Wigger", "Suhre", "Wyna", "Bünz", "Birs", "Ergolz", "Lorze",
                       "Muota", "Engelberger Aa", "Sarner Aa", "Kleine Emme", "Hinterrhein", "Landquart", "Albula",
                       "Plessur", "Rhein", "Vispa", "Lonza", "Dala", "Goldach", "Steinach", "Necker", "Glatt"};
const Words FrRiver = {"Broye", "Mèbre", "Venoge", "Talent", "Orbe", "Sorne", "Allaine", "Doubs", "Arnon",
                       "Mentue", "Chamberonne", "Glâne", "Sionge", "Trême", "Gérine", "Sarine", "Areuse", "Seyon",
                       "Serrière", "Bied", "Flon", "Paudèze", "Lutrive", "Aubonne", "Promenthouse", "Versoix",
                       "Drize", "Aire", "Birse", "Suze", "Vièze", "Borgne", "Printse", "Morge", "Grande Eau",
                       "Veveyse", "Baye de Montreux", "Eau Froide", "Navizence", "Dranse", "Trient", "Rhône"};
const Words FrKind = {"Ruisseau", "Bief", "Nant", "Canal", "Torrent"};
const Words FrComplement = {"du Moulin", "de l'Étang", "des Prés", "de la Côte", "du Château", "des Places",
                            "de la Fontaine", "de Vaux", "de la Scie", "des Bois", "de Bière", "d'Enfer",
                            "de l'Écluse", "du Pâquier", "de Chênes", "de la Forêt", "des Râpes", "de Crêt",
                            "du Marais", "des Églantines", "de Bévieux", "d'Avril", "de la Bise", "des Côtes",
                            "de Môtier", "du Creux", "de la Tine", "des Mûriers"};
const Words ItRiver = {"Maggia", "Ticino", "Vedeggio", "Cassarate", "Laveggio", "Brenno", "Moesa", "Verzasca",
                       "Breggia", "Tresa", "Magliasina", "Melezza", "Isorno", "Calancasca", "Poschiavino",
                       "Faloppia", "Morobbia", "Ticinetto"};
const Words ItKind = {"Riale", "Torrente", "Roggia", "Ri"};
const Words ItComplement = {"di Gerra", "della Valle", "del Molino", "di Sotto", "di Cà", "dei Prati",
                            "della Selva", "di Mött", "di Sassello", "del Pizzo", "di Gordola", "di Bosco",
                            "di Sambuco", "della Föla", "d'Arbedo"};

const Words DePlace = {"Wynigen", "Thun", "Münsingen", "Köniz", "Langnau i.E.", "Burgdorf", "Lützelflüh",
                       "Saanen", "Zweisimmen", "Spiez", "Frutigen", "Interlaken", "Brienz", "Meiringen",
                       "Grindelwald", "Wimmis", "Erlenbach i.S.", "Belp", "Münchenbuchsee", "Zollikofen", "Worb",
                       "Konolfingen", "Grosshöchstetten", "Signau", "Trubschachen", "Huttwil", "Langenthal",
                       "Herzogenbuchsee", "Aarwangen", "Lyss", "Aarberg", "Büren a.A.", "Täuffelen", "Schüpfen",
                       "Rüegsau", "Sumiswald", "Eriz", "Röthenbach", "Schwarzenburg", "Rüeggisberg", "Wattenwil",
                       "Uetendorf", "Steffisburg", "Oberdiessbach", "Walkringen", "Bäriswil", "Jegenstorf",
                       "Fraubrunnen", "Utzenstorf", "Kirchberg", "Wil", "Gossau", "Flawil", "Uzwil", "Wädenswil",
                       "Bülach", "Dübendorf", "Uster", "Hinwil", "Wetzikon", "Affoltern a.A.", "Küssnacht",
                       "Einsiedeln", "Schänis", "Näfels", "Altdorf", "Sarnen", "Stans", "Baar", "Cham", "Sursee",
                       "Willisau", "Emmen", "Olten", "Grenchen", "Balsthal", "Liestal", "Sissach", "Gelterkinden",
                       "Laufen", "Rheinfelden", "Zofingen", "Brugg", "Lenzburg", "Muri", "Bremgarten",
                       "Frauenfeld", "Weinfelden", "Arbon", "Kreuzlingen", "Herisau", "Teufen", "Appenzell",
                       "Chur", "Davos", "Ilanz", "Thusis", "Klosters", "Schaffhausen", "Neuhausen",
                       "Stein am Rhein", "Brig", "Visp", "Leuk", "Zermatt", "Münster"};
const Words FrPlace = {"Moutier", "Tavannes", "Saint-Imier", "Tramelan", "Courtelary", "Sonceboz", "Péry",
                       "Reconvilier", "Bévilard", "Crémines", "La Neuveville", "Bulle", "Romont",
                       "Châtel-St-Denis", "Estavayer-le-Lac", "Morat", "Payerne", "Moudon", "Yverdon-les-Bains",
                       "Orbe", "Vallorbe", "Nyon", "Morges", "Échallens", "Aigle", "Bex", "Château-d'Œx",
                       "Le Sentier", "Sainte-Croix", "Lucens", "Oron", "Cossonay", "Sion", "Sierre", "Martigny",
                       "Monthey", "Saint-Maurice", "Fully", "Conthey", "Nendaz", "Neuchâtel",
                       "La Chaux-de-Fonds", "Le Locle", "Fleurier", "Couvet", "Cernier", "Boudry", "Delémont",
                       "Porrentruy", "Saignelégier", "Bassecourt", "Courgenay", "Carouge", "Meyrin", "Vernier",
                       "Lancy", "Versoix", "Plan-les-Ouates", "Chêne-Bourg"};
const Words ItPlace = {"Bellinzona", "Locarno", "Lugano", "Mendrisio", "Biasca", "Airolo", "Faido", "Giornico",
                       "Cevio", "Maggia", "Tesserete", "Agno", "Chiasso", "Stabio", "Gordola", "Tenero", "Ascona",
                       "Brissago", "Poschiavo", "Roveredo", "Mesocco"};
const Words DeSpot = {"oberhalb ARA", "unterhalb ARA", "Brücke", "Mündung", "Mühle", "Säge", "Dorf", "Wald",
                      "Schulhaus", "Wehr", "Fussweg", "Kläranlage"};
const Words FrSpot = {"amont STEP", "aval STEP", "pont", "embouchure", "moulin", "village", "passerelle", "scierie"};
const Words ItSpot = {"a monte IDA", "a valle IDA", "ponte", "foce", "mulino", "paese"};

// The 50 first names and 45 surnames below give 2250 different pairs, far more than the 300
// workers, whose full names must not repeat. Shortening the lists too much would keep that draw
// from ending.
const Words FirstNames = {"Anna", "Beat", "Christine", "Daniel", "Elisabeth", "Franz", "Gabriela", "Hans",
                          "Irène", "Jürg", "Käthi", "Lukas", "Martina", "Niklaus", "Ottilie", "Peter", "Regula",
                          "Stefan", "Therese", "Urs", "Verena", "Walter", "Yvonne", "Zoë", "Bärbel", "Hélène",
                          "Jérôme", "François", "Léa", "Théo", "Chloé", "Noémie", "Reto", "Sämi", "Rösli",
                          "Andrea", "Marco", "Chiara", "Luca", "Giulia", "Matthias", "Sandra", "Thomas", "Monika",
                          "Ruedi", "Vreni", "Dominique", "Pascal", "Nicole", "Sébastien"};
const Words Surnames = {"Müller", "Meier", "Schmid", "Keller", "Weber", "Huber", "Schneider", "Meyer", "Steiner",
                        "Fischer", "Gerber", "Brunner", "Baumann", "Frei", "Zimmermann", "Moser", "Widmer", "Wyss",
                        "Graf", "Roth", "Bühler", "Zürcher", "Röthlisberger", "Schärer", "Aebischer", "Hänni",
                        "Bärtschi", "Kämpf", "Lüthi", "Stöckli", "Dubois", "Périsset", "Rochat", "Favre",
                        "Bonvin", "Chevalley", "Gex", "Crausaz", "Python", "Pittet", "Rossi", "Bernasconi",
                        "Ferrari", "Lurati", "Quadri"};

const Words Remarks = {"Wasserstand tief", "Hochwasser nach Gewitter", "Baustelle oberhalb der Stelle",
                       "Probenahme wegen Schnee erschwert", "Bachbett frisch ausgebaggert", "Fischsterben gemeldet",
                       "Ölfilm auf der Oberfläche", "Gülle ausgebracht (Nachbarparzelle)", "Niveau d'eau bas",
                       "Travaux en amont", "Eau trouble après l'orage", "Livello basso", "Rückstau durch Wehr"};
const Words OtherTexts = {"siehe Foto", "Ölspuren", "Schaumteppich am Wehr", "Rost", "Kalkablagerung", "voir photo",
                          "vedi foto", "Eisenocker"};
const Words Colours = {"braun", "grau", "milchig", "grünlich", "rötlich", "brun", "gris", "laiteux"};

std::string truncated(std::string s, std::size_t maxChars)
{
    // Cut at a character boundary of the UTF-8 text.
    std::size_t chars = 0, i = 0;
    // The lead byte tells how many bytes a character takes. For "Mühle" and a limit of 2, M adds
    // one byte and ü two, so the cut falls after byte 3 and leaves "Mü"; cutting at byte 2 would
    // split the ü.
    while (i < s.size() && chars < maxChars) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // The minimum covers a text whose last character is incomplete, where i would have stepped
    // past the end and resize() would lengthen the string.
    s.resize(std::min(i, s.size()));
    return s;
}

const Words& places(Lang l) { return l == De ? DePlace : l == Fr ? FrPlace : ItPlace; }
const Words& spots(Lang l) { return l == De ? DeSpot : l == Fr ? FrSpot : ItSpot; }

std::string waterBodyName(Rng& rng, Lang lang)
{
    // A single draw decides the kind of name. In German, 25 in 100 are real rivers, 15 carry an
    // adjective and 60 are a plain compound; French has 30 rivers in 100 and Italian 35, the rest
    // being a kind plus a complement.
    const double r = rng.real();
    switch (lang) {
    case De:
        if (r < 0.25)
            return rng.pick(DeRiver);
        if (r < 0.40)  // qualifiers only before the masculine endings
            return rng.pick(DeQualifier) + rng.pick(DePrefix) + DeSuffix[rng.below(3)];
        return rng.pick(DePrefix) + rng.pick(DeSuffix);
    case Fr:
        if (r < 0.30)
            return rng.pick(FrRiver);
        return rng.pick(FrKind) + " " + rng.pick(FrComplement);
    case It:
        if (r < 0.35)
            return rng.pick(ItRiver);
        return rng.pick(ItKind) + " " + rng.pick(ItComplement);
    }
    return "Bach";
}

Lang nameLanguage(Rng& rng, const Canton& c)
{
    // Bern has 15 here, so draws of 0 to 14 give a French name and 15 to 99 a German one. A canton
    // with secondPct 0 uses up no random number.
    return c.secondPct > 0 && rng.below(100) < std::uint64_t(c.secondPct) ? c.second : c.lang;
}

// ---- the rows -----------------------------------------------------------------------------------

struct WaterBody {
    std::string name;
    long long velmar = 0;  // -1: Null
    int home = 0;          // canton index
    // Unknown until the row is inserted; then it holds the database key that the water body's
    // entries refer to.
    sqlite3_int64 id = 0;
};

// A water body as one canton lists it. The links waterBody and canton are positions in the vectors
// and become keys and canton numbers when the row is written.
struct Entry {
    int waterBody = 0;
    int canton = 0;        // canton index
    std::string nrKt;
    // Keeps Null and empty text apart, since nrKt is an empty string in both cases.
    int nrKtKind = 0;      // 0 text, 1 Null, 2 empty text
    int status = 3;
    int sites = 0;
    int x = 0, y = 0;      // where its sites start
    sqlite3_int64 id = 0;
};

Entry newEntry(int waterBody, int canton)
{
    Entry e;
    e.waterBody = waterBody;
    e.canton = canton;
    return e;
}

// Its entry is a position in the entries vector, like the links in Entry. The surveys member is a
// target count that the survey draw fills exactly.
struct Site {
    int entry = 0;
    std::string nr, name;
    double x = 0, y = 0;
    int surveys = 0;
    sqlite3_int64 id = 0;
};

struct Worker {
    std::string first, last;
    int canton = 0;
    sqlite3_int64 id = 0;
};

struct Survey {
    int site = 0;
    // As a plain day number, dates can be compared, sorted and subtracted with integer arithmetic.
    int day = 0;  // Julian day
};

// ---- SQLite ------------------------------------------------------------------------------------

[[noreturn]] void sqlFailed(sqlite3* db, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void run(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlFailed(db, sql);
}

// One prepared insert used for many rows: bind the values by their number, counted from 1, then
// call go(). An error throws, which makes makeDatabase() discard the whole file.
class Insert {
public:
    Insert(sqlite3* db, const std::string& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_st, nullptr) != SQLITE_OK)
            sqlFailed(db, sql.c_str());
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    void integer(int i, long long v) { check(sqlite3_bind_int64(m_st, i, v)); }
    void real(int i, double v) { check(sqlite3_bind_double(m_st, i, v)); }
    // The length is passed along, and data() is not null even for an empty string, so empty text
    // is stored as text and not as Null.
    void text(int i, const std::string& v) { check(sqlite3_bind_text(m_st, i, v.data(), int(v.size()), SQLITE_TRANSIENT)); }
    void null(int i) { check(sqlite3_bind_null(m_st, i)); }
    sqlite3_int64 go()
    {
        // An insert returns no rows, so SQLITE_DONE is its one successful outcome.
        if (sqlite3_step(m_st) != SQLITE_DONE)
            sqlFailed(m_db, "insert");
        sqlite3_reset(m_st);
        // A reset alone keeps the old bindings. Clearing them means a value not bound for the next
        // row becomes Null instead of repeating this row's.
        sqlite3_clear_bindings(m_st);
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            sqlFailed(m_db, "bind");
    }
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// ---- survey values ------------------------------------------------------------------------------

// The survey table's columns as the schema declares them, with their defaults:
// a row starts as the database would make it and gets the values it needs.
struct SurveyColumns {
    struct Column {
        std::string name;
        bool flag = false;
        bool text = false;
        long long dflt = 0;
        bool hasDefault = false;
    };
    std::vector<Column> columns;  // without the key
    std::map<std::string, int> index;

    explicit SurveyColumns(sqlite3* db)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, upper(type), dflt_value, pk FROM pragma_table_info('tblErhebung') ORDER BY cid",
                               -1, &st, nullptr) != SQLITE_OK)
            sqlFailed(db, "survey columns");
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The pk field is 0 for ordinary columns and counts from 1 for key columns. The key is
            // left out so that SQLite assigns it.
            if (sqlite3_column_int(st, 3) > 0)
                continue;
            Column c;
            c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            c.flag = type.find("BOOL") != std::string::npos;
            c.text = type.find("TEXT") != std::string::npos || type.find("CHAR") != std::string::npos;
            if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
                c.hasDefault = true;
                // The default arrives as the text written in the schema and is read as an integer:
                // "-1" becomes -1.
                c.dflt = std::atoll(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            }
            // Stored before the push, when the size is still the position the new column is about
            // to get.
            index[c.name] = int(columns.size());
            columns.push_back(c);
        }
        sqlite3_finalize(st);
        // 86 columns here plus the key make 87. A changed schema stops the run at this point
        // instead of producing rows whose new columns nobody has thought about.
        if (columns.size() != 86)
            throw std::runtime_error("tblErhebung does not have the 87 columns of a survey row");
    }

    // A misspelt or renamed column throws with its name, so no value can land in a wrong place
    // unnoticed.
    int at(const std::string& name) const
    {
        const auto it = index.find(name);
        if (it == index.end())
            throw std::runtime_error("tblErhebung has no column " + name);
        return it->second;
    }

    // The flag columns of a parameter block, in table order.
    std::vector<int> flagsOf(const std::string& stem) const
    {
        std::vector<int> out;
        // rfind() with start 0 can match only at the very beginning, so this is a starts-with
        // test. Columns that share the stem but are not declared as BOOL stay out.
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i].flag && columns[i].name.rfind(stem, 0) == 0)
                out.push_back(i);
        return out;
    }
};

// A fresh cell is Null, so columns without a default that make() does not touch are written as
// Null.
struct Cell {
    enum Kind { Null, Int, Text } kind = Null;
    long long i = 0;
    std::string t;
};

// Each stem is joined with endings such as "Range", "Origin" and "Bem" to form column names, so a
// new stem needs those columns in the table. The position in this list is also the index into
// m_flags.
const char* const Stems[] = {"HetBew", "Eisensulfid", "Schlamm", "Schaum", "Truebung",
                             "Verfaerbung", "Geruch", "Kolmation", "Feststoffe"};

class SurveyMaker {
public:
    // Keeps a reference to the columns, which must outlive this object. The remarks must not be
    // empty, because make() picks from them; the caller puts in a substitute if the table has
    // none.
    SurveyMaker(const SurveyColumns& cols, Words pbRemarks) : m_cols(cols), m_pbRemarks(std::move(pbRemarks))
    {
        for (const char* s : Stems)
            m_flags.push_back(cols.flagsOf(s));
    }

    // One row of values (without the key) for a survey of the given status.
    std::vector<Cell> make(Rng& rng, int status, int month)
    {
        // The site, date and worker columns are not set here; makeDatabase() fills them in the
        // returned row.
        std::vector<Cell> row(m_cols.columns.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto& c = m_cols.columns[i];
            if (c.hasDefault) {
                row[i].kind = Cell::Int;
                row[i].i = c.dflt;
            }
        }
        // A third of the incomplete surveys were created and never filled in.
        if (status == 1 && rng.chance(0.35)) {
            set(row, "ErhebungStatus", 1);
            // Such a row has nothing but the schema's defaults and its status; the remaining steps
            // would give it entries.
            return row;
        }
        // Only in these months can snow come up, with a chance of 0.3. The weighted draw that
        // follows otherwise picks from 1, 2, 4 and 5 and so leaves 3 out.
        const bool winter = month <= 2 || month == 12;
        // 1 dry, 2 rain, 3 snow, 4 cloudy, 5 thunderstorm
        set(row, "WitterungID", winter && rng.chance(0.3) ? 3 : std::vector<int>{1, 2, 4, 5}[rng.weighted({50, 20, 22, 8})]);
        set(row, "Stroemung", 1 + rng.weighted({30, 50, 20}));
        // The three plant columns get 99 together or not at all; otherwise each is drawn on its
        // own from 1 to 3.
        if (rng.chance(0.05)) {
            for (const char* c : {"PbAlgen", "PbMoose", "PbMakrophyten"})
                set(row, c, 99);
        } else {
            for (const char* c : {"PbAlgen", "PbMoose", "PbMakrophyten"})
                set(row, c, 1 + rng.weighted({55, 35, 10}));
        }
        if (rng.chance(0.08))
            setText(row, "PbBem", rng.pick(m_pbRemarks));
        if (rng.chance(0.08))
            setText(row, "Bem", rng.pick(Remarks));

        for (int p = 0; p < int(std::size(Stems)); ++p) {
            const std::string stem = Stems[p];
            // The draw returns a position, which the list turns into a value: 72 in 100 give 1, 18
            // give 2, 6 give 3 and 4 give 99.
            const int level = std::vector<int>{1, 2, 3, 99}[rng.weighted({72, 18, 6, 4})];
            set(row, stem + "Range", level);
            // The origin has to agree with the level: level 1 gives 0, level 99 gives 99, and
            // levels 2 and 3 give 1, 2 or 3.
            const int origin = level == 1 ? 0 : level == 99 ? 99 : 1 + int(rng.below(3));
            set(row, stem + "Origin", origin);
            if (stem == "Verfaerbung") {
                set(row, "VerfaerbungArt", level == 1 ? 0 : level == 99 ? 99 : 1 + int(rng.below(2)));
                // A colour is named only where the level is 2 or 3, the same condition under which
                // the detail flags below are drawn.
                if (level == 2 || level == 3)
                    setText(row, "VerfaerbungFarbe", rng.pick(Colours));
            }
            // At levels 1 and 99 the detail flags keep their defaults, so no row has details for
            // something that was not found at level 2 or 3.
            if (level != 2 && level != 3)
                continue;
            for (int f : m_flags[p]) {
                // The flag ending in "An" is rarer than the others and brings a text with it, so
                // the block's "Bem" column is filled only together with this flag.
                const bool andere = m_cols.columns[f].name == stem + "An";
                if (!rng.chance(andere ? 0.05 : 0.12))
                    continue;
                row[f] = Cell{Cell::Int, 1, {}};
                if (andere)
                    setText(row, stem + "Bem", rng.pick(OtherTexts));
            }
        }
        if (status == 1) {
            // Saved incomplete: one to three required entries still missing.
            const int missing = 1 + int(rng.below(3));
            // The draws are independent and may hit the same entry twice, so a row can end up with
            // fewer gaps than drawn.
            for (int k = 0; k < missing; ++k) {
                // There are nine stems, so p runs from 0 to 10: 0 to 8 are parameter blocks, 9 is
                // the weather and 10 the current. A block at level 1 or already blanked loses both
                // range and origin; a block at 2, 3 or 99 loses both in half the cases and
                // otherwise just the origin. Here -1 stands for the missing entry.
                const int p = int(rng.below(std::size(Stems) + 2));
                if (p == int(std::size(Stems)))
                    set(row, "WitterungID", -1);
                else if (p == int(std::size(Stems)) + 1)
                    set(row, "Stroemung", -1);
                else if (rng.chance(0.5) || get(row, std::string(Stems[p]) + "Range") <= 1)
                    set(row, std::string(Stems[p]) + "Range", -1), set(row, std::string(Stems[p]) + "Origin", -1);
                else
                    set(row, std::string(Stems[p]) + "Origin", -1);
            }
        }
        set(row, "ErhebungStatus", status);
        return row;
    }

private:
    void set(std::vector<Cell>& row, const std::string& col, long long v) { row[m_cols.at(col)] = Cell{Cell::Int, v, {}}; }
    void setText(std::vector<Cell>& row, const std::string& col, const std::string& v)
    {
        row[m_cols.at(col)] = Cell{Cell::Text, 0, v};
    }
    // Null and text cells give 0, so this is meaningful for integer columns.
    long long get(const std::vector<Cell>& row, const std::string& col) const { return row[m_cols.at(col)].i; }

    const SurveyColumns& m_cols;
    Words m_pbRemarks;
    std::vector<std::vector<int>> m_flags;
};

// ---- drawing the master data --------------------------------------------------------------------

// Home water bodies per canton: Bern fixed, the rest in proportion to the weights.
std::vector<int> homeCounts()
{
    std::vector<int> counts(CantonCount, 0);
    const int bern = cantonIndex(BernNr);
    counts[bern] = BernHome;
    // The 760 of Bern are taken off first, which leaves 2240 to share among the other 25 cantons.
    const int rest = WaterBodies - BernHome;
    int weightSum = 0;
    for (const Canton& c : Cantons)
        weightSum += c.homeWeight;
    int given = BernHome;
    std::vector<std::pair<int, int>> remainders;  // remainder, canton
    for (int i = 0; i < CantonCount; ++i) {
        if (i == bern)
            continue;
        // The weights add up to 2530. Zurich with 260 gets 260 * 2240 = 582400, divided by 2530
        // that is 230 water bodies with a remainder of 500. Rounding down leaves a few water
        // bodies over, which the remainders decide below.
        const long long share = (long long)Cantons[i].homeWeight * rest;
        counts[i] = int(share / weightSum);
        given += counts[i];
        // The index is stored negated so that, in the descending sort, equal remainders favour the
        // canton that comes first in the table.
        remainders.push_back({int(share % weightSum), -i});
    }
    std::sort(remainders.rbegin(), remainders.rend());
    // Each of the largest remainders gets one more until the total is exactly WaterBodies.
    for (std::size_t k = 0; given < WaterBodies; ++k, ++given)
        counts[-remainders[k % remainders.size()].second] += 1;
    return counts;
}

// Indices drawn by real-valued weights, each index at most `cap` times.
std::vector<int> allocate(Rng& rng, const std::vector<double>& weights, int draws, int cap)
{
    // Running totals turn a draw into an index. Weights 1 and 3 give totals 1 and 4; a draw of 0.2
    // is scaled to 0.8 and falls to index 0, a draw of 0.5 is scaled to 2 and falls to index 1.
    std::vector<double> cumulative(weights.size());
    double sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        cumulative[i] = (sum += weights[i]);
    std::vector<int> counts(weights.size(), 0);
    if (weights.empty())
        return counts;
    for (int d = 0; d < draws; ++d) {
        std::size_t i = std::size_t(std::upper_bound(cumulative.begin(), cumulative.end(), rng.real() * sum) - cumulative.begin());
        // Guards against rounding that would put the scaled draw at the last total, where
        // upper_bound() returns the end.
        i = std::min(i, weights.size() - 1);
        // A full one passes its draw on to the next that has room.
        std::size_t tries = 0;
        // The step wraps around at the end, and the count of tries ends the search after one full
        // circle.
        while (counts[i] >= cap && tries++ < weights.size())
            i = (i + 1) % weights.size();
        // The counts then add up to less than draws. For surveys this would begin above 1500050:
        // 200 at the first site and 150 at each of the other 9999.
        if (counts[i] >= cap)
            break;  // everything is full
        ++counts[i];
    }
    return counts;
}

// 0 .. n-1 in a drawn order: rows are entered in no particular order, as over the years.
std::vector<int> shuffledOrder(Rng& rng, std::size_t n)
{
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = int(i);
    rng.shuffle(order);
    return order;
}

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Written as year, month, day, so text order is date order, which queries that sort by Datum or
// take its maximum depend on. Day 2451545 gives "2000-01-01".
std::string isoDate(int julianDay) { return QDate::fromJulianDay(julianDay).toString(Qt::ISODate).toStdString(); }

} // namespace

MakeSummary makeDatabase(const MakeOptions& o)
{
    if (o.surveys < 0)
        throw std::runtime_error("the number of surveys must not be negative");
    // A year at least, so that the most surveyed site finds its distinct dates.
    if (!o.until.isValid() || o.until.year() <= FirstYear || o.until.year() > 2029)
        throw std::runtime_error("the newest survey date must lie between 1996 and 2029");
    // An existing file must be refused before the try block begins, because the catch below
    // deletes whatever lies at this path.
    if (QFileInfo::exists(o.path))
        throw std::runtime_error("the file exists already: " + o.path.toStdString());
    QString error;
    if (!Database::createFile(o.path, &error))
        throw std::runtime_error("cannot create " + o.path.toStdString() + ": " + error.toStdString());

    MakeSummary sum;
    try {
        // This one generator serves all draws, including those made while writing. A draw that is
        // added, dropped or moved changes everything drawn after it, so the same seed would then
        // give a different database.
        Rng rng(o.seed);
        const int bern = cantonIndex(BernNr);

        // Water bodies: the Aare first (home Bern, also in Solothurn and Aargau), then the others.
        std::vector<WaterBody> wbs;
        std::vector<Entry> entries;
        std::vector<std::set<std::string>> namesIn(CantonCount);
        std::set<long long> velmars;
        // Six-digit numbers from 100000 to 999999. insert() reports whether the number was new,
        // and a taken one is drawn again.
        auto newVelmar = [&] {
            long long v;
            do
                v = 100000 + (long long)rng.below(900000);
            while (!velmars.insert(v).second);
            return v;
        };
        // The Aare must be wbs[0] and its Bern entry entries[0]: the number, site and survey steps
        // below find them by these positions.
        wbs.push_back({"Aare", newVelmar(), bern, 0});
        namesIn[bern].insert("Aare");
        for (int nr : {BernNr, 11, 19})
            entries.push_back(newEntry(0, cantonIndex(nr)));

        // Bern's loop starts at 1 because the Aare is already one of its water bodies; homeOf thus
        // gets 2999 places, and the total comes to 3000.
        const std::vector<int> home = homeCounts();
        std::vector<int> homeOf;
        for (int c = 0; c < CantonCount; ++c)
            for (int k = (c == bern ? 1 : 0); k < home[c]; ++k)
                homeOf.push_back(c);
        // Mixes the cantons, which would otherwise stand in blocks in the order of the table.
        rng.shuffle(homeOf);

        std::vector<int> extraWeights;
        for (const Canton& c : Cantons)
            extraWeights.push_back(c.extraWeight);

        for (int c : homeOf) {
            WaterBody wb;
            wb.home = c;
            const Lang lang = nameLanguage(rng, Cantons[c]);
            // Names repeat within a canton now and then ("Dorfbach"), rarely.
            for (int tries = 0;; ++tries) {
                wb.name = waterBodyName(rng, lang);
                // Keeps the name unique to the first water body, should a word list ever yield it.
                if (wb.name == "Aare")
                    continue;
                if (!namesIn[c].count(wb.name) || rng.chance(0.03))
                    break;
                // After more than 30 repeats the place in brackets tells the name apart, as in
                // "Dorfbach (Thun)". The cut to 50 characters may shorten it, and the result is
                // not tested again, so equal names remain possible.
                if (tries > 30) {
                    wb.name = truncated(wb.name + " (" + rng.pick(places(lang)) + ")", 50);
                    break;
                }
            }
            namesIn[c].insert(wb.name);
            const int kind = rng.weighted({65, 33, 2});
            // 65 in 100 get a number of their own, 33 get 0 and 2 get -1, which is written as
            // Null.
            wb.velmar = kind == 0 ? newVelmar() : kind == 1 ? 0 : -1;
            const int wbIndex = int(wbs.size());
            wbs.push_back(wb);

            std::vector<int> in{c};
            // 72 in 100 water bodies are listed in their home canton alone, 20 in two cantons and
            // 8 in three.
            const int count = 1 + rng.weighted({72, 20, 8});
            while (int(in.size()) < count) {
                // Works on a copy with the weights of the cantons already chosen set to 0, so that
                // a water body gets at most one entry per canton.
                std::vector<int> w = extraWeights;
                for (int used : in)
                    w[used] = 0;
                in.push_back(rng.weighted(w));
            }
            for (int k : in)
                entries.push_back(newEntry(wbIndex, k));
        }

        // Cantonal numbers: each canton writes them its own way, unique within it.
        std::vector<int> counter(CantonCount);
        for (int c = 0; c < CantonCount; ++c)
            counter[c] = 1 + int(rng.below(20));
        for (std::size_t e = 0; e < entries.size(); ++e) {
            Entry& en = entries[e];
            // The first three entries are the Aare's in Bern, Solothurn and Aargau. They keep a
            // text number and status 3, so the biggest river can be found by its numbers.
            const bool keep = e < 3;  // the Aare has its numbers
            const int kind = keep ? 0 : rng.weighted({92, 4, 4});
            en.nrKtKind = kind;
            en.status = keep ? 3 : std::vector<int>{3, 1, 2}[rng.weighted({85, 10, 5})];
            if (kind != 0)
                continue;
            const int n = counter[en.canton];
            // The counter grows by 1 to 7 each time, which leaves gaps as in a real register but
            // never repeats a number within the canton.
            counter[en.canton] += 1 + int(rng.below(7));
            const Canton& kt = Cantons[en.canton];
            // The canton number picks the style: 3 (Lucerne) writes plain numbers, 1 (Zurich)
            // writes them with a point, 2 (Bern) with letters and zeros in front.
            switch (kt.nr % 3) {
            case 0:
                en.nrKt = std::to_string(n);
                break;
            case 1:
                // 57 becomes "6.7": 57 / 10 + 1 is 6 and the last digit is 7. Different numbers
                // give different texts, so uniqueness is kept.
                en.nrKt = std::to_string(n / 10 + 1) + "." + std::to_string(n % 10);
                break;
            default: {
                std::string digits = std::to_string(n);
                // Padded to four digits: Bern's 12 becomes "BE-0012". A number of five digits
                // would be written in full.
                en.nrKt = std::string(kt.kurz) + "-" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
            }
            }
        }

        // Sites: 300 on Bern's Aare, the others skewed over the remaining entries.
        // Most entries have no site or a few; a few rivers have dozens.
        std::vector<double> siteWeights;
        for (std::size_t e = 1; e < entries.size(); ++e) {
            // The twelfth power makes big weights rare: a draw of 0.5 gives about 0.06, 0.9 about
            // 11.3, and values near 1 about 40. The 0.05 leaves every entry a small chance.
            const double u = rng.real(), u3 = u * u * u, u6 = u3 * u3;
            siteWeights.push_back(0.05 + 40 * u6 * u6);
        }
        // The weights begin with entry 1, so position 0 here belongs to entries[1]; the loop below
        // shifts by one for that reason.
        const std::vector<int> siteCounts = allocate(rng, siteWeights, Sites - SitesOnBiggest, SitesCapOthers);
        entries[0].sites = SitesOnBiggest;
        for (std::size_t e = 1; e < entries.size(); ++e)
            entries[e].sites = siteCounts[e - 1];

        std::vector<Site> sites;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            Entry& en = entries[e];
            const Canton& kt = Cantons[en.canton];
            // The start point is scattered around the canton's centre and kept 5000 inside the
            // limits that the sites themselves are held to.
            en.x = clampInt(kt.x + rng.range(-40000, 40000), 485000, 845000);
            en.y = clampInt(kt.y + rng.range(-30000, 30000), 65000, 315000);
            // One direction for the whole entry, so that its sites line up like points along a
            // river. Each site moves on by a quarter of it: with dx = 800 the fourth site (i = 3)
            // lies 600 further, before its own scatter.
            const int dx = rng.range(-1500, 1500), dy = rng.range(-1500, 1500);
            // Some entries number their sites 10, 20, 30. Entry 0 is excluded because its first
            // site must have the number "1".
            const bool tens = e > 0 && rng.chance(0.15);
            std::set<std::string> names;
            for (int i = 0; i < en.sites; ++i) {
                Site s;
                s.entry = int(e);
                s.nr = std::to_string(tens ? (i + 1) * 10 : i + 1);
                const Lang lang = nameLanguage(rng, kt);
                // After five draws the last name is accepted even if the water body already has
                // it; site names are thus mostly, but not strictly, different. The numbers are
                // what tells sites apart.
                for (int tries = 0; tries < 5; ++tries) {
                    if (rng.chance(0.08))  // as the site dialog fills it in when no name is typed
                        s.name = truncated(s.nr + "_" + wbs[en.waterBody].name, 50);
                    else if (rng.chance(0.5))
                        s.name = truncated(rng.pick(places(lang)) + ", " + rng.pick(spots(lang)), 50);
                    else
                        s.name = rng.pick(places(lang));
                    if (!names.count(s.name))
                        break;
                }
                names.insert(s.name);
                int x = clampInt(en.x + i * dx / 4 + rng.range(-300, 300), 480000, 850000);
                int y = clampInt(en.y + i * dy / 4 + rng.range(-300, 300), 60000, 320000);
                if (rng.chance(0.1)) {  // round values, as the Swiss grid often has them
                    // Integer division drops the last three digits: 612345 becomes 612000. The
                    // limits are multiples of 1000 themselves, so the result stays within them.
                    x = x / 1000 * 1000;
                    y = y / 1000 * 1000;
                }
                s.x = x;
                s.y = y;
                // Sites are appended entry by entry, which makes sites[0] the Aare's site "1" in
                // Bern, the one that gets the most surveys.
                sites.push_back(s);
            }
        }

        // Field workers: two in every canton, the rest where the water bodies are.
        std::vector<Worker> workers;
        {
            std::set<std::pair<std::string, std::string>> used;
            std::vector<int> weights;
            for (const Canton& c : Cantons)
                weights.push_back(c.homeWeight + (c.nr == BernNr ? 700 : 0));
            for (int i = 0; i < Workers; ++i) {
                Worker w;
                do {
                    w.first = rng.pick(FirstNames);
                    w.last = rng.pick(Surnames);
                } while (!used.insert({w.first, w.last}).second);
                // The first 52 workers go round the 26 cantons twice, which gives each canton two;
                // the other 248 are drawn by weight.
                w.canton = i < 2 * CantonCount ? i % CantonCount : rng.weighted(weights);
                workers.push_back(w);
            }
        }
        // Both lists are indexed by canton and run in parallel: poolWeights[c][k] belongs to the
        // worker pool[c][k].
        std::vector<std::vector<int>> pool(CantonCount), poolWeights(CantonCount);
        for (int i = 0; i < int(workers.size()); ++i)
            pool[workers[i].canton].push_back(i);
        for (int c = 0; c < CantonCount; ++c)
            for (std::size_t k = 0; k < pool[c].size(); ++k)
                poolWeights[c].push_back(int(pool[c].size() - k));  // some do most of the work

        // Surveys: 200 at Bern's Aare site "1", the rest skewed over the other sites.
        const int atBiggest = std::min(SurveysAtBiggest, o.surveys);
        // Many sites were surveyed once or twice, monitoring sites every year or more often.
        std::vector<double> surveyWeights;
        for (std::size_t s = 1; s < sites.size(); ++s) {
            // Skewed less sharply than the sites: a draw of 0.5 gives about 0.46 and values near 1
            // about 10.3. The 0.3 gives even quiet sites a fair chance of a survey.
            const double u = rng.real(), u3 = u * u * u;
            surveyWeights.push_back(0.3 + 10 * u3 * u3);
        }
        // The difference cannot be negative, as atBiggest is at most o.surveys: for 120 surveys
        // all 120 go to the first site and none is drawn here.
        const std::vector<int> surveyCounts = allocate(rng, surveyWeights, o.surveys - atBiggest, SurveysCapOthers);
        sites[0].surveys = atBiggest;
        for (std::size_t s = 1; s < sites.size(); ++s)
            sites[s].surveys = surveyCounts[s - 1];

        const int firstDay = int(QDate(FirstYear, 1, 1).toJulianDay());
        const int lastDay = int(o.until.toJulianDay());
        std::vector<Survey> surveys;
        surveys.reserve(std::size_t(o.surveys));
        for (int s = 0; s < int(sites.size()); ++s) {
            // The set keeps a site from being surveyed twice on one day, and the loop draws until
            // it holds the wanted number. It can finish because at most 200 days are asked for and
            // the period covers more than a year.
            std::set<int> days;
            while (int(days.size()) < sites[s].surveys) {
                int day;
                if (rng.chance(0.85)) {  // the field season
                    const QDate d(rng.range(FirstYear, o.until.year()), rng.range(4, 10), 1);
                    // A day from April to October of any year in the period, using the real length
                    // of the month.
                    day = int(d.toJulianDay()) + int(rng.below(std::uint64_t(d.daysInMonth())));
                } else {
                    day = firstDay + int(rng.below(std::uint64_t(lastDay - firstDay + 1)));
                }
                // In the last year the season may reach past the newest permitted date; such a day
                // is dropped and the loop draws another.
                if (day <= lastDay)
                    days.insert(day);
            }
            for (int d : days)
                surveys.push_back({s, d});
        }
        // Entered as the years went by.
        std::sort(surveys.begin(), surveys.end(), [](const Survey& a, const Survey& b) {
            return a.day != b.day ? a.day < b.day : a.site < b.site;
        });

        // ---- write ----
        Database& opened = Database::open(o.path);
        opened.awaitVerdict();  // written through the handle, past the layer's own waits
        sqlite3* db = opened.handle();
        // A negative cache_size is counted in KiB, so this is 64 MiB for the bulk insert.
        run(db, "PRAGMA cache_size = -65536");
        // One transaction for all tables: committing every row by itself would be far slower, and
        // a failure halfway leaves nothing committed.
        run(db, "BEGIN");

        // Parents are written before children: water bodies, entries, workers, sites, then
        // surveys. Each insert stores its new key in the struct, and the next table reads it from
        // there. The shuffled order changes only the keys, not the positions that link the
        // structs.
        const std::vector<int> wbOrder = shuffledOrder(rng, wbs.size());
        {
            Insert ins(db, "INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (?1, ?2, ?3)");
            for (int i : wbOrder) {
                WaterBody& wb = wbs[i];
                if (wb.velmar < 0)
                    ins.null(1);
                else
                    ins.integer(1, wb.velmar);
                ins.text(2, wb.name);
                ins.integer(3, Cantons[wb.home].nr);
                wb.id = ins.go();
            }
        }
        const std::vector<int> entryOrder = shuffledOrder(rng, entries.size());
        {
            Insert ins(db, "INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, ?2, ?3, ?4)");
            for (int i : entryOrder) {
                Entry& en = entries[i];
                ins.integer(1, wbs[en.waterBody].id);
                // Kind 1 is stored as Null and kind 2 as empty text, two forms of a missing number
                // that queries have to treat separately.
                if (en.nrKtKind == 1)
                    ins.null(2);
                else
                    ins.text(2, en.nrKtKind == 2 ? std::string() : en.nrKt);
                ins.integer(3, Cantons[en.canton].nr);
                ins.integer(4, en.status);
                en.id = ins.go();
            }
        }
        {
            Insert ins(db, "INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, ?1, ?2)");
            for (Worker& w : workers) {
                ins.text(1, w.last);
                ins.text(2, w.first);
                w.id = ins.go();
            }
        }
        const std::vector<int> siteOrder = shuffledOrder(rng, sites.size());
        {
            Insert ins(db, "INSERT INTO tblUntersuchungsstelle (UsNr, UsGewKtID, UsName, UsXKoord, UsYKoord) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)");
            for (int i : siteOrder) {
                Site& s = sites[i];
                ins.text(1, s.nr);
                ins.integer(2, entries[s.entry].id);
                ins.text(3, s.name);
                ins.real(4, s.x);
                ins.real(5, s.y);
                s.id = ins.go();
            }
        }
        {
            // Read once from the finished schema; it is declared ahead of the maker, which keeps a
            // reference to it.
            const SurveyColumns cols(db);
            Words pbRemarks;
            {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, "SELECT PbBemText FROM lutPbBem ORDER BY PbBemID", -1, &st, nullptr) != SQLITE_OK)
                    sqlFailed(db, "lutPbBem");
                while (sqlite3_step(st) == SQLITE_ROW)
                    pbRemarks.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            // make() picks from this list, so it needs at least one text even if the look-up table
            // is empty.
            if (pbRemarks.empty())
                pbRemarks.push_back("Fadenalgen");
            SurveyMaker maker(cols, pbRemarks);
            std::string sql = "INSERT INTO tblErhebung (", marks;
            // Names every column but the key, with parameters ?1 to ?86 in the same order, so the
            // cell at position i is bound to parameter i + 1.
            for (std::size_t i = 0; i < cols.columns.size(); ++i) {
                sql += (i ? ", " : "") + cols.columns[i].name;
                marks += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            sql += ") VALUES (" + marks + ")";
            Insert ins(db, sql);
            // Looked up once ahead of the loop rather than by name for each survey.
            const int usId = cols.at("UsID"), datum = cols.at("Datum"), worker = cols.at("BearbeiterNr");
            for (const Survey& sv : surveys) {
                const int ageDays = lastDay - sv.day;
                // Surveys older than 730 days are mostly finished: 80 in 100 have status 3, 17
                // have 2 and 3 have 1. For newer ones the list is in the opposite order: 25 in 100
                // have status 1, 45 have 2 and 30 have 3. Each weight belongs to the value at the
                // same position.
                const int status = ageDays > 730 ? std::vector<int>{3, 2, 1}[rng.weighted({80, 17, 3})]
                                                 : std::vector<int>{1, 2, 3}[rng.weighted({25, 45, 30})];
                std::vector<Cell> row = maker.make(rng, status, QDate::fromJulianDay(sv.day).month());
                const Site& s = sites[sv.site];
                const int c = entries[s.entry].canton;
                // The worker comes from the canton of the site's entry. If that canton had nobody,
                // any worker would be drawn.
                const int w = pool[c].empty() ? int(rng.below(workers.size())) : pool[c][rng.weighted(poolWeights[c])];
                // The three links and the date replace whatever default make() left in these
                // columns. Sites and workers are already inserted, so their keys are known.
                row[usId] = Cell{Cell::Int, s.id, {}};
                row[datum] = Cell{Cell::Text, 0, isoDate(sv.day)};
                row[worker] = Cell{Cell::Int, workers[w].id, {}};
                for (std::size_t i = 0; i < row.size(); ++i) {
                    const Cell& cell = row[i];
                    if (cell.kind == Cell::Int)
                        ins.integer(int(i + 1), cell.i);
                    else if (cell.kind == Cell::Text)
                        ins.text(int(i + 1), cell.t);
                    else
                        ins.null(int(i + 1));
                }
                ins.go();
            }
        }
        // The insert statements went out of scope with their blocks, so none is still open at the
        // commit.
        run(db, "COMMIT");
        Database::closeAll();

        sum.waterBodies = int(wbs.size());
        sum.entries = int(entries.size());
        for (const Entry& en : entries)
            sum.bernEntries += en.canton == bern ? 1 : 0;
        sum.sites = int(sites.size());
        // The constant is enough, as the cap keeps all other entries lower; the same holds for
        // atBiggest below.
        sum.mostSitesOnOne = SitesOnBiggest;
        sum.workers = int(workers.size());
        sum.surveys = int(surveys.size());
        sum.mostSurveysAtOne = atBiggest;
    } catch (...) {
        // The connection is closed before the file is removed. The file was created by this very
        // call, so a failed run leaves no half-filled database behind, and the caller still gets
        // the original exception.
        Database::closeAll();
        QFile::remove(o.path);
        throw;
    }
    return sum;
}

} // namespace bench
