#pragma once
// The small value types the app model keeps in its properties. They are declared here, outside
// the class, so that each area of the model can grow its own without touching the class; the area
// that keeps one names it as its own (AppModelSettings::SizeRecipe, ...). All compare field by field.

#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "BrevixCore/Settings/ColourHandling.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/MetadataPolicy.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/SizeShape.h"
#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixUI/AppModel/TileMove.h"

#include <QFuture>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace AppModelTypes {

// The last arrow key handed to the grid; the serial makes two presses of one key distinct.
struct ArrowPress
{
    TileMove direction = TileMove::right;
    bool extend = false; // Shift was held
    int serial = 0;

    bool operator==(const ArrowPress&) const = default;
};

// The recipe preferences as read when the Settings window opened.
struct RecipeDefaults
{
    NamingRule naming;
    ColourHandling colour = ColourHandling::keepOriginalProfile;
    MetadataKeep metadata = MetadataKeep::allButLocation;
    bool progressiveJPEG = true;
    bool reducePNGColours = true;
    ChromaSubsampling chroma = ChromaSubsampling::automatic;
    bool sharpenAfterResize = true;

    bool operator==(const RecipeDefaults&) const = default;
};

// The totals of the batch when it last finished, kept for the grid's total caption.
struct BatchTotals
{
    QSet<int> ids;
    qint64 original = 0;
    qint64 result = 0;

    bool operator==(const BatchTotals&) const = default;
};

// The queue's status filter.
enum class SearchFilter { all, needsAttention, kept, compressed };

// Why the watermark being edited cannot be saved, with the message shown at the name field or at
// the mark's content.
struct WatermarkProblem
{
    enum class Kind { name, content };

    Kind kind = Kind::name;
    QString message;

    bool operator==(const WatermarkProblem&) const = default;

    static WatermarkProblem name(const QString& message) { return {Kind::name, message}; }
    static WatermarkProblem content(const QString& message) { return {Kind::content, message}; }
};

// The size a settings value or output row asks for.
struct SizeRecipe
{
    SizeShape shape = SizeShape::automatic;
    int width = 0;
    int height = 0;
    int longEdge = 0; // 0: no limit

    bool operator==(const SizeRecipe&) const = default;
};

// The framing of one picture when its crop session opened.
struct FramingSnapshot
{
    int id = 0;
    std::optional<QString> output; // the output row whose crop was edited
    CropChoice crop;
    QMap<QString, CropChoice> crops;
    Orientation orientation;
    double straighten = 0;
    std::optional<SizeShape> shape;
    std::optional<PixelBox> box;
    bool owns = false;
    SizeRecipe size;

    bool operator==(const FramingSnapshot&) const = default;
};

// One picture's crop and shape as they were before its framing was applied to all pictures.
struct FramingRecord
{
    int id = 0;
    CropChoice crop;
    std::optional<SizeShape> shape;
    std::optional<PixelBox> box;
    bool owns = false;

    bool operator==(const FramingRecord&) const = default;
};

// Turns and mirroring just sent for a picture and not yet seen in a published snapshot.
struct LiveOrientation
{
    int id = 0;
    Orientation orientation;

    bool operator==(const LiveOrientation&) const = default;
};

// What the main button does now.
struct PrimaryAction
{
    enum class Kind { compress, save, nothing };

    Kind kind = Kind::nothing;
    int count = 0;       // pictures it will compress or save
    bool scoped = false; // it works on the selection rather than the whole batch

    bool operator==(const PrimaryAction&) const = default;

    static PrimaryAction compress(int count, bool scoped) { return {Kind::compress, count, scoped}; }
    static PrimaryAction save(int count, bool scoped) { return {Kind::save, count, scoped}; }
    static PrimaryAction nothing() { return {}; }
};

// The directions of the crop menu's nudge commands.
enum class CropMove { left, right, up, down };

// A straightening angle shown before the engine's picture carries it.
struct LiveStraighten
{
    int id = 0;
    double angle = 0;

    bool operator==(const LiveStraighten&) const = default;
};

// The cropping picture's framing when a crop gesture began.
struct GestureStart
{
    int id = 0;
    std::optional<QString> output;
    CropChoice crop;
    std::optional<SizeShape> shape;
    std::optional<PixelBox> box;
    bool owns = false;
    SizeRecipe size;
    double straighten = 0;

    bool operator==(const GestureStart&) const = default;
};

// The latest box of a crop gesture.
struct GestureBox
{
    std::optional<SizeShape> shape;
    std::optional<PixelBox> box;
    std::optional<bool> owns;

    bool operator==(const GestureBox&) const = default;
};

// The user's own work in the batch: pictures done, the total, and whether work is running.
struct AskedWorkProgress
{
    int done = 0;
    int total = 0;
    bool working = false;

    bool operator==(const AskedWorkProgress&) const = default;
};

// Work the model started and may wait for or call off (a settle wait, a chain of engine requests,
// a pending commit). Handles compare by identity: two are equal only when they hold the same
// task. Null is no task.
using TaskHandle = std::shared_ptr<QFuture<void>>;

}
