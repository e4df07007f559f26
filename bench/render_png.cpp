// Renders the whole-redraw table's views to PNG files, and compares two
// folders of such files pixel for pixel, so that a change meant to speed the
// redraw up can be shown to leave every chart as it was.
//
//   render_png OUTPUT_FOLDER
//       Orion, Virgo and Cygnus at 100, 60, 20, 6, 2 and 1 degrees, with the
//       start-up, layers and fixed time of redraw_table_bench, into
//       OUTPUT_FOLDER/<view>_<degrees>deg.png (for example orion_060deg.png).
//       Reads the program folder $ORVANTIS_HOME.
//   render_png --compare FOLDER_A FOLDER_B
//       Compares every PNG file of either folder with the file of the same
//       name in the other; names each file that differs or is missing, and
//       ends with status 1 when any does (0 when all are identical).
#include <QDir>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "bench_redraw_setup.h"

namespace {

int Render(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 2;
    }
    const QString absolute = QDir(folder).absolutePath();   // the start-up changes the current folder
    if (!EnsureRedrawChart())
        return 2;
    int failures = 0;
    for (const RedrawView& view : kRedrawViews) {
        for (int degrees : kRedrawFields) {
            SetRedrawView(view, degrees);
            RedrawChart();
            const QString path =
                QStringLiteral("%1/%2_%3deg.png").arg(absolute, QString::fromLatin1(view.name)).arg(degrees, 3, 10, QChar('0'));
            if (g_chartImage.isNull() || !g_chartImage.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(path));
            }
        }
    }
    return failures == 0 ? 0 : 2;
}

int Compare(const QString& a, const QString& b)
{
    const QStringList filter{QStringLiteral("*.png")};
    QSet<QString> names;
    for (const QString& name : QDir(a).entryList(filter, QDir::Files))
        names.insert(name);
    for (const QString& name : QDir(b).entryList(filter, QDir::Files))
        names.insert(name);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    if (sorted.isEmpty()) {
        std::fprintf(stderr, "no PNG files in %s or %s\n", qPrintable(a), qPrintable(b));
        return 2;
    }
    int differing = 0;
    for (const QString& name : sorted) {
        const QImage left(a + "/" + name);
        const QImage right(b + "/" + name);
        if (left.isNull() || right.isNull()) {
            std::printf("missing or unreadable: %s\n", qPrintable(name));
            ++differing;
            continue;
        }
        const QImage l = left.convertToFormat(QImage::Format_ARGB32);
        const QImage r = right.convertToFormat(QImage::Format_ARGB32);
        if (l.size() != r.size()) {
            std::printf("differs (size): %s\n", qPrintable(name));
            ++differing;
            continue;
        }
        int64_t pixels = 0;
        for (int y = 0; y < l.height(); ++y) {
            const auto* p = reinterpret_cast<const QRgb*>(l.constScanLine(y));
            const auto* q = reinterpret_cast<const QRgb*>(r.constScanLine(y));
            for (int x = 0; x < l.width(); ++x)
                pixels += p[x] != q[x] ? 1 : 0;
        }
        if (pixels > 0) {
            std::printf("differs (%lld pixels): %s\n", static_cast<long long>(pixels), qPrintable(name));
            ++differing;
        }
    }
    std::printf("%d of %lld files differ\n", differing, static_cast<long long>(sorted.size()));
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0)
        return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 2 && argv[1][0] != '-')
        return Render(QString::fromLocal8Bit(argv[1]));
    std::fprintf(stderr, "usage: render_png OUTPUT_FOLDER\n       render_png --compare FOLDER_A FOLDER_B\n");
    return 2;
}
