// Readers of the public deep-sky sources.
#include "deepsky_sources.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <zlib.h>

#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/text_codec.h"

namespace {

constexpr uint32_t kNullStringLength = 0xFFFFFFFFu;
// Decompressed bytes taken per gzread call: 65536.
constexpr size_t kGzipChunk = 1 << 16;

// A NULL column and a refused text both give an empty string. The text is converted at once
// because SQLite's pointer is valid only until the statement is stepped or finalized.
std::string ColumnText(sqlite3_stmt* st, int col, SourceText* text)
{
    const unsigned char* t = sqlite3_column_text(st, col);
    std::string out;
    if (t != nullptr)
        (void)text->FromUtf8(reinterpret_cast<const char*>(t), &out);   // refused: left empty
    return out;
}

// Returns false for NULL and leaves *v untouched. The type is tested first because
// sqlite3_column_double turns NULL into 0.0, which could not be told from a real zero.
bool ColumnDouble(sqlite3_stmt* st, int col, double* v)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return false;
    *v = sqlite3_column_double(st, col);
    return true;
}

// Greek letters spelled out, since the file text has no room for them.
QString SpellGreek(QString s)
{
    // Indexed by the offset from U+03B1, so the order and the 25 entries must match the code
    // points. Sigma stands twice because U+03C2 is the final form and U+03C3 the ordinary one.
    static const char* const kNames[] = {"Alpha", "Beta",  "Gamma", "Delta",   "Epsilon", "Zeta",
                                         "Eta",   "Theta", "Iota",  "Kappa",   "Lambda",  "Mu",
                                         "Nu",    "Xi",    "Omicron", "Pi",    "Rho",     "Sigma",
                                         "Sigma", "Tau",   "Upsilon", "Phi",   "Chi",     "Psi",
                                         "Omega"};
    QString out;
    for (const QChar c : s) {
        const int u = c.unicode();
        // Only the plain lower-case letters are spelled out: U+03B2 has offset 1 and becomes
        // "Beta". Capitals and accented letters pass through unchanged.
        if (u >= 0x03B1 && u <= 0x03C9)
            out += QString::fromLatin1(kNames[u - 0x03B1]);
        else
            out += c;
    }
    return out;
}

// Strips blanks, tabs and carriage returns at both ends; the last matter for files with CRLF line
// ends, since getline removes only the line feed.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    // A string of nothing but blanks ends here, before npos could be used as a start position.
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool ReadOpenNgcRows(const std::string& path, std::vector<OpenNgcRow>* rows, SourceText* text,
                     std::string* message)
{
    rows->clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *message = "cannot open " + path;
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return false;
    }
    // The column numbers 0 to 9 in the loop below follow this list, so the two must change
    // together. Sorting by rowid makes the row order repeatable.
    const char* sql =
        "SELECT type, ra, dec, magnitude, name, long_name, catalog_identifier, major_axis, "
        "minor_axis, position_angle FROM cat ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    // Preparing fails when the table or one of the columns is absent, so this also checks the
    // layout. The error text belongs to the connection and is copied before the close.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *message = path + " holds no OpenNGC table: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        OpenNgcRow r;
        r.type = sqlite3_column_int(st, 0);
        double v = 0.0;
        // A missing coordinate becomes 0.0 and has no flag of its own, unlike the magnitude, the
        // axes and the position angle.
        r.raDeg = ColumnDouble(st, 1, &v) ? v : 0.0;
        r.decDeg = ColumnDouble(st, 2, &v) ? v : 0.0;
        r.hasMagnitude = ColumnDouble(st, 3, &r.magnitude);
        r.name = ColumnText(st, 4, text);
        r.longName = ColumnText(st, 5, text);
        r.identifier = ColumnText(st, 6, text);
        r.hasMajor = ColumnDouble(st, 7, &r.majorArcmin);
        r.hasMinor = ColumnDouble(st, 8, &r.minorArcmin);
        r.hasPositionAngle = ColumnDouble(st, 9, &r.positionAngle);
        rows->push_back(r);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The loop ends on any code other than SQLITE_ROW, and only SQLITE_DONE means that all rows
    // were seen. On an error the rows read so far stay in *rows.
    if (rc != SQLITE_DONE) {
        *message = "error reading " + path;
        return false;
    }
    return true;
}

// The parser and the encoder both ask this for each catalogue, so it fixes the stream layout. A
// string has a length prefix and a number is four bare bytes; one wrong entry would shift every
// field after it.
bool CompiledCatalogueIsText(int32_t catalogue)
{
    switch (catalogue) {
    case kCcCed: case kCcPk: case kCcPng: case kCcSnrg: case kCcAco: case kCcHcg: case kCcEso:
    case kCcVdbh:
        return true;
    default:
        return false;
    }
}

// Reads fields strictly in stream order, with no markers between records to recover by. On
// failure, *records keeps the complete records read before the break.
bool ParseCompiledCatalogue(const std::vector<uint8_t>& stream, std::vector<CompiledRecord>* records,
                            SourceText* sourceText, std::string* message)
{
    records->clear();
    // fromRawData does not copy, so stream must stay alive and unchanged while the data stream
    // reads from it.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()),
                                                     static_cast<qsizetype>(stream.size()));
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    QString version;
    QString edition;
    in >> version >> edition;
    if (in.status() != QDataStream::Ok) {
        *message = "the deep-sky catalogue has no header";
        return false;
    }
    while (!in.atEnd()) {
        CompiledRecord r;
        quint32 u = 0;
        double d = 0.0;
        QString text;
        in >> u;
        r.id = u;
        in >> r.raRad >> r.decRad >> r.bMag >> r.vMag;
        in >> u;
        r.type = u;
        in >> text;
        (void)sourceText->FromUnicode(text, &r.morphology);   // refused: left empty
        in >> r.majorDeg >> r.minorDeg;
        in >> u;
        r.positionAngle = u;
        in >> r.redshift >> r.redshiftError;
        in >> d >> d >> d >> d;   // parallax, its error, distance, its error
        // All 29 entries are consumed even when empty, because the next record begins right after
        // the last one.
        for (int32_t c = 0; c < kCompiledCatalogueCount; ++c) {
            if (CompiledCatalogueIsText(c)) {
                in >> text;
                (void)sourceText->FromUnicode(text.trimmed(), &r.ids[static_cast<size_t>(c)]);
            } else {
                in >> u;
                // Zero means the object is not in that catalogue and becomes an empty string, so
                // text and number catalogues share one test for absence; 1976 becomes "1976".
                r.ids[static_cast<size_t>(c)] = u != 0 ? std::to_string(u) : std::string();
            }
        }
        // QDataStream keeps its first error, so one test after the last field covers the whole
        // record, and a partial record is never stored.
        if (in.status() != QDataStream::Ok) {
            *message = "the deep-sky catalogue is cut short after record " +
                       std::to_string(records->size());
            return false;
        }
        records->push_back(r);
    }
    return true;
}

// Mirrors ParseCompiledCatalogue field by field; a change to the order or width of a field in one
// must be made in the other.
std::vector<uint8_t> EncodeCompiledCatalogue(const std::vector<CompiledRecord>& records)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << QString("3.16") << QString("standard");
    for (const CompiledRecord& r : records) {
        // The four trailing zeros fill the parallax and distance fields that the parser discards.
        // They must be doubles, since an integer 0 would write four bytes in place of eight.
        out << quint32(r.id) << r.raRad << r.decRad << r.bMag << r.vMag << quint32(r.type)
            << Cp1252ToUnicode(r.morphology) << r.majorDeg << r.minorDeg << quint32(r.positionAngle)
            << r.redshift << r.redshiftError << 0.0 << 0.0 << 0.0 << 0.0;
        for (int32_t c = 0; c < kCompiledCatalogueCount; ++c) {
            const std::string& id = r.ids[static_cast<size_t>(c)];
            quint32 number = 0;
            if (CompiledCatalogueIsText(c)) {
                out << Cp1252ToUnicode(id);
            } else {
                // from_chars leaves number at 0 when the id is empty or does not start with a
                // digit, and the parser reads 0 back as an empty id.
                std::from_chars(id.data(), id.data() + id.size(), number);
                out << number;
            }
        }
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool ReadGzipFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::vector<uint8_t> chunk(kGzipChunk);
    int n = 0;
    // gzread returns 0 at the end and -1 on an error; only the n bytes it filled are appended, as
    // the last chunk is usually short.
    while ((n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + n);
    int err = Z_OK;
    // The error must be read before gzclose frees the handle. A file that stops inside its gzip
    // stream can still end with n equal to 0, and only this code shows it.
    gzerror(f, &err);
    gzclose(f);
    return n == 0 && (err == Z_OK || err == Z_STREAM_END);
}

bool WriteGzipFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    gzFile f = gzopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    // Empty input skips gzwrite, whose return value of 0 also stands for an error.
    const bool ok = bytes.empty() || gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                                         static_cast<int>(bytes.size());
    // gzclose writes out what is still buffered, so its result counts too. It stands first in the
    // condition so that the file is closed even after a failed write.
    return gzclose(f) == Z_OK && ok;
}

bool ReadCompiledCatalogue(const std::string& path, std::vector<CompiledRecord>* records,
                           SourceText* text, std::string* message)
{
    std::vector<uint8_t> stream;
    if (!ReadGzipFile(path, &stream)) {
        *message = "cannot read " + path;
        return false;
    }
    return ParseCompiledCatalogue(stream, records, text, message);
}

std::vector<DsoNameSource> ParseCommonNames(const std::string& utf8Text, SourceText* text)
{
    std::vector<DsoNameSource> entries;
    std::istringstream in(utf8Text);
    std::string line;
    while (std::getline(in, line)) {
        // The fixed columns take 20 characters, so a line needs at least 21 to hold anything after
        // them; this also keeps the substr calls below in range.
        if (line.empty() || line[0] == '#' || line.size() < 21)
            continue;
        // The search starts at offset 20, behind the number field.
        const size_t open = line.find("_(\"", 20);
        if (open == std::string::npos)
            continue;
        const size_t close = line.find("\")", open + 3);
        if (close == std::string::npos)
            continue;
        DsoNameSource e;
        e.catalogue = Trim(line.substr(0, 5));
        e.number = Trim(line.substr(5, 15));
        // The three characters of the opening mark are skipped: with open at 20 and close at 35,
        // the name is the 12 characters from offset 23. Greek is spelled out before the conversion
        // because Windows-1252 has no Greek alphabet.
        if (!text->FromUnicode(SpellGreek(QString::fromUtf8(line.substr(open + 3, close - open - 3))), &e.name))
            continue;
        if (!e.catalogue.empty() && !e.number.empty() && !e.name.empty())
            entries.push_back(e);
    }
    return entries;
}

// Works as a small state machine: "start" opens an outline, later lines add points, and "end"
// stores it. An outline without its "end" is dropped.
std::vector<OutlineSource> ParseOutlines(const std::string& text, SourceText* labels)
{
    std::vector<OutlineSource> outlines;
    std::istringstream in(text);
    std::string line;
    OutlineSource current;
    bool open = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double hours = 0.0;
        double deg = 0.0;
        std::string kind;
        // Lines that do not begin with two numbers and a word are skipped without closing the
        // current outline.
        if (!(fields >> hours >> deg >> kind))
            continue;
        // A "start" inside an open outline discards the unfinished one. The code then falls
        // through, so the start line also gives the first point.
        if (kind == "start") {
            std::string rest;
            std::getline(fields, rest);
            current = OutlineSource{};
            (void)labels->FromUtf8(Trim(rest), &current.label);   // refused: no label
            open = true;
        }
        if (!open)
            continue;
        // Runs before the test for "end", so the closing line's position is kept: start, two
        // vertices and end give four points.
        current.points.emplace_back(hours, deg);
        if (kind == "end") {
            outlines.push_back(current);
            open = false;
        }
    }
    return outlines;
}
