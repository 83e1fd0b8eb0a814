#include "BrevixUI/App/WindowWarmUp.h"

#include "BrevixCore/Batch/LetGoElsewhere.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"
#include "Platform/Process/PictureMemory.h"
#include "Platform/Process/WorkerPriority.h"

#include <QApplication>
#include <QFontMetricsF>

#include <cstring>
#include <memory>

namespace {

// What the views' figures, names and chips hold: digits, separators, Latin letters and the few
// signs (dashes, ellipsis, arrows, times) that may come from a fallback face.
const QString sample = QStringLiteral("0123456789 %.,:;/()+-\u2013\u2014\u2026\u00d7\u2192\u2022 "
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");

// The summary block's sizes follow the text size (up to 72 px at the largest); the rest lie
// between 9 and 40.
constexpr int smallestSize = 9;
constexpr int largestSize = 72;
// The widgets' own font (the grid's tile texts and chips) at the sizes they set.
constexpr int largestWidgetSize = 24;

// The faces the warm-up loaded, held for the window's life: the toolkit's font cache drops the
// faces no font refers to once it holds more than a few megabytes of them, which the warm-up's
// tens of faces pass, so the first batch would load some of them again (a fontconfig match of a
// millisecond or more each, seen on the first drop's turn). Let go when the event loop ends,
// while the font machinery still runs.
class KeptFaces : public QObject
{
public:
    explicit KeptFaces(QObject* parent) : QObject(parent)
    {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { faces.clear(); });
    }
    QList<QFont> faces;
};

QList<QFont>& keptFaces(QObject* parent)
{
    return (new KeptFaces(parent))->faces;
}

} // namespace

WindowWarmUp::WindowWarmUp(std::vector<Piece> pieces, int delayMs, QObject* parent)
    : QObject(parent), m_pieces(std::move(pieces))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WindowWarmUp::turn);
    m_timer.start(delayMs);
}

void WindowWarmUp::turn()
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_pieces.size() && clock.elapsed() < turnMs) {
        if (m_pieces[m_next]())
            ++m_next;
    }
    if (finished()) {
        deleteLater();
        return;
    }
    m_timer.start(0);
}

std::vector<WindowWarmUp::Piece> WindowWarmUp::fontPieces(QList<QFont>* keep)
{
    using Tokens::FontWeight;
    std::vector<Piece> pieces;
    for (int size = smallestSize; size <= largestSize; ++size)
        for (FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold})
            pieces.push_back([size, weight, keep] {
                const UIFont face(size, weight);
                face.ascent();
                face.advance(sample);
                if (keep)
                    keep->append(face.loadedFont());
                return true;
            });
    for (int size = smallestSize; size <= largestWidgetSize; ++size)
        for (QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold})
            pieces.push_back([size, weight, keep] {
                QFont font = QApplication::font();
                font.setPixelSize(size);
                font.setWeight(weight);
                QFontMetricsF(font).horizontalAdvance(sample);
                if (keep)
                    keep->append(font);
                return true;
            });
    return pieces;
}

std::vector<WindowWarmUp::Piece> WindowWarmUp::heapPieces(qsizetype bytes)
{
    // Blocks of 2 MB (a huge page each), touched one a piece, then all freed at once: the freed
    // memory stays with the heap (PictureMemory keeps it) for the window's later buffers.
    constexpr qsizetype block = qsizetype(2) << 20;
    auto held = std::make_shared<std::vector<std::unique_ptr<char[]>>>();
    std::vector<Piece> pieces;
    pieces.push_back([] {
        PictureMemory::keepFreedBuffers();
        return true;
    });
    for (qsizetype made = 0; made < bytes; made += block)
        pieces.push_back([held] {
            held->push_back(std::make_unique_for_overwrite<char[]>(size_t(block)));
            std::memset(held->back().get(), 0, size_t(block));
            return true;
        });
    pieces.push_back([held] {
        held->clear();
        return true;
    });
    return pieces;
}

WindowWarmUp* WindowWarmUp::startForWindow(QObject* parent)
{
    // At once: a thread made once a batch runs waits for the workers' page faults.
    BatchItems::startLettingGo();
    WorkerPriority::takeShortTurnsForTheWindow();
    std::vector<Piece> pieces = fontPieces(&keptFaces(parent));
    for (Piece& piece : heapPieces(heapBytes))
        pieces.push_back(std::move(piece));
    return new WindowWarmUp(std::move(pieces), startDelayMs, parent);
}
