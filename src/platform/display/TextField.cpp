/*
 * Turns a string and its format into a texture in two cached stages. Setters store the new value
 * and mark the stages it affects as dirty. layout() measures the text with Pango in design units
 * and places it in the box, and redraw() rasterises that same layout with Cairo at a given number
 * of pixels per unit. Both run lazily: the size getters and getBounds() need only the layout,
 * while render() and texture() also need pixels. The property methods at the end map names onto
 * the same setters, so they follow the same invalidation rules.
 */
#include "platform/display/TextField.h"
#include "platform/display/Raster.h"
#include "platform/display/Graphics.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <pango/pangocairo.h>

namespace platform::display {

namespace {

constexpr int kMaxSide = 4096;     // largest texture side a field draws
// Font sizes are clamped to this range, in design units, when they are used; the format keeps the
// size it was given.
constexpr double kMinSize = 1, kMaxSize = 2000;

// Layout is done with metrics that scale linearly, so a text measures the same in design units
// whatever resolution it is later drawn at.
void setLinearOptions(PangoContext* ctx) {
    cairo_font_options_t* o = cairo_font_options_create();
    // Hinted metrics would round glyph advances to whole pixels, and the width of a text would
    // then no longer scale linearly with its size.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, o);
    cairo_font_options_destroy(o);
    pango_context_set_round_glyph_positions(ctx, FALSE);
}

// One context is made on first use and kept for the life of the process; the layouts of all fields
// are created from it.
PangoContext* measuringContext() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        setLinearOptions(c);
        return c;
    }();
    return ctx;
}

// Returns valid UTF-8 unchanged and replaces invalid bytes with U+FFFD, since Pango expects valid
// text. The explicit length makes an embedded NUL count as invalid too, so it does not end the
// text early.
std::string validUtf8(const std::string& s) {
    if (g_utf8_validate(s.data(), gssize(s.size()), nullptr)) return s;
    gchar* v = g_utf8_make_valid(s.data(), gssize(s.size()));
    std::string out(v);
    g_free(v);
    return out;
}

// NaN and infinity give 12, because std::clamp would let a NaN through.
double clampSize(double s) { return std::isfinite(s) ? std::clamp(s, kMinSize, kMaxSize) : 12; }

// Configures `layout` for the text, format and wrapping width (-1: none), in design units.
void configure(PangoLayout* layout, const std::string& text, const TextFormat& f, double wrapWidth) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.font.empty() ? "Roboto" : f.font.c_str());
    // An absolute size is in device units, not points, so no screen DPI enters the measurement.
    // Pango counts in 1/1024 of a unit: size 12 is passed as 12288.
    pango_font_description_set_absolute_size(d, clampSize(f.size) * PANGO_SCALE);
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    if (wrapWidth >= 0) {
        pango_layout_set_width(layout, int(std::lround(wrapWidth * PANGO_SCALE)));
        // Breaks between words where possible and inside a word only when the word alone is wider
        // than the box.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        // The layout object is reused, so the width left by an earlier wrapped layout has to be
        // cleared.
        pango_layout_set_width(layout, -1);
    }
    PangoAlignment a = f.horizontalAlign == HAlign::Left    ? PANGO_ALIGN_LEFT
                       : f.horizontalAlign == HAlign::Right ? PANGO_ALIGN_RIGHT
                                                            : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout, a);
}

Rectangle toUnits(const PangoRectangle& r) {
    return {double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE,
            double(r.height) / PANGO_SCALE};
}

// Negative, zero and non-finite sizes all become 0, so box sizes are finite and never negative.
double sanitizeBox(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

} // namespace

TextField::TextField(double width, double height, std::string text, TextFormat format)
    : text_(validUtf8(text)), format_(std::move(format)), boxW_(sanitizeBox(width)), boxH_(sanitizeBox(height)),
      placement_(std::make_shared<DisplayObject>()) {
    // Masked here as in setFormat(), so that comparing formats never sees stray high bits.
    format_.color &= 0xFFFFFF;
}

TextField::~TextField() {
    if (layout_) g_object_unref(layout_);
}

// A new layout implies new pixels, but new pixels alone, as after a colour change, keep the
// layout.
void TextField::changed(bool relayout) {
    if (relayout) layoutDirty_ = true;
    rasterDirty_ = true;
}

void TextField::setText(std::string t) {
    // Repaired before the comparison: setting the same malformed string twice then matches the
    // stored text and causes no second redraw.
    t = validUtf8(t);
    if (t == text_) return;
    text_ = std::move(t);
    changed(true);
}

void TextField::setFormat(const TextFormat& f) {
    TextFormat n = f;
    n.color &= 0xFFFFFF;
    if (n == format_) return;
    // Colour is left out on purpose. It is applied as the Cairo source while drawing, so changing
    // it needs new pixels but no new measurement.
    bool relayout = n.font != format_.font || n.size != format_.size || n.bold != format_.bold ||
                    n.italic != format_.italic || n.horizontalAlign != format_.horizontalAlign ||
                    n.verticalAlign != format_.verticalAlign;
    format_ = n;
    changed(relayout);
}

// Works on a copy and hands it to setFormat(), which masks the colour, skips equal formats and
// decides whether a new layout is needed.
template <class Edit>
void TextField::editFormat(Edit&& edit) {
    TextFormat f = format_;
    edit(f);
    setFormat(f);
}

void TextField::setFont(std::string family) { editFormat([&](TextFormat& f) { f.font = std::move(family); }); }
void TextField::setFontSize(double size) { editFormat([&](TextFormat& f) { f.size = size; }); }
void TextField::setColor(uint32_t rgb) { editFormat([&](TextFormat& f) { f.color = rgb; }); }
void TextField::setBold(bool on) { editFormat([&](TextFormat& f) { f.bold = on; }); }
void TextField::setItalic(bool on) { editFormat([&](TextFormat& f) { f.italic = on; }); }
void TextField::setHorizontalAlign(HAlign a) { editFormat([&](TextFormat& f) { f.horizontalAlign = a; }); }
void TextField::setVerticalAlign(VAlign a) { editFormat([&](TextFormat& f) { f.verticalAlign = a; }); }

void TextField::setAutoSize(TextFieldAutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed(true);
}

void TextField::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    changed(true);
}

void TextField::setBoxSize(double w, double h) {
    w = sanitizeBox(w);
    h = sanitizeBox(h);
    if (w == boxW_ && h == boxH_) return;
    boxW_ = w;
    boxH_ = h;
    changed(true);
}

// Converts to the field's own units by dividing by the scale's magnitude: a width of 200 at scale
// 2 or -2 gives a box of 100. A scale of zero counts as 1 to avoid dividing by zero.
void TextField::setWidth(double v) {
    double s = scaleX() != 0 ? std::fabs(scaleX()) : 1;
    setBoxSize(v / s, boxH_);
}

void TextField::setHeight(double v) {
    double s = scaleY() != 0 ? std::fabs(scaleY()) : 1;
    setBoxSize(boxW_, v / s);
}

// Brings the measurements up to date and does nothing when they already are. Whatever reads
// autoW_, autoH_, the offsets or the text and ink rectangles has to call this first.
void TextField::layout() {
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    bool growsW = autoSize_ == TextFieldAutoSize::Horizontal || autoSize_ == TextFieldAutoSize::BothDirections;
    bool growsH = autoSize_ == TextFieldAutoSize::Vertical || autoSize_ == TextFieldAutoSize::BothDirections;
    // A box without width cannot wrap anything: its text stays on its lines.
    double wrap = (wordWrap_ && !growsW && boxW_ > 0) ? boxW_ : -1;

    if (!layout_) layout_ = pango_layout_new(measuringContext());
    configure(layout_, text_, format_, wrap);
    PangoRectangle ink, logical;
    // The logical extents cover line heights and advances and drive alignment; the ink extents
    // cover the painted glyphs, which may reach outside them, and drive the texture's size.
    pango_layout_get_extents(layout_, &ink, &logical);
    Rectangle lr = toUnits(logical), ir = toUnits(ink);

    // Grown sides are rounded up to whole units. The small subtraction absorbs floating-point
    // noise, so 40.0000001 stays 40 while 40.2 becomes 41.
    autoW_ = growsW ? std::ceil(lr.width - 1e-6) : boxW_;
    autoH_ = growsH ? std::ceil(lr.height - 1e-6) : boxH_;

    // The factors give the share of the free space that goes before the text. Centred text 60 wide
    // in a box of 100 starts at (100 - 60) * 0.5 = 20.
    double kx = format_.horizontalAlign == HAlign::Left ? 0 : format_.horizontalAlign == HAlign::Right ? 1 : 0.5;
    double ky = format_.verticalAlign == VAlign::Top ? 0 : format_.verticalAlign == VAlign::Bottom ? 1 : 0.5;
    // With a wrapping width Pango aligns the lines in the box itself; otherwise the block of
    // lines (aligned to its widest line) is placed in the box.
    offsetX_ = wrap >= 0 ? 0 : (autoW_ - lr.width) * kx - lr.x;
    // Text taller than the box gives a negative share: 30 units centred in 20 start at -5 and
    // overflow equally above and below.
    offsetY_ = (autoH_ - lr.height) * ky - lr.y;
    textBounds_ = {lr.x + offsetX_, lr.y + offsetY_, lr.width, lr.height};
    if (text_.empty()) textBounds_.width = 0;
    ink_ = {ir.x + offsetX_, ir.y + offsetY_, ir.width, ir.height};
}

double TextField::boxWidth() {
    layout();
    return autoW_;
}

double TextField::boxHeight() {
    layout();
    return autoH_;
}

Rectangle TextField::textBounds() {
    layout();
    return textBounds_;
}

// Draws the laid-out text at `scale` pixels per unit and sets texture_, area_ and resolution_
// together. With nothing to draw, texture_ stays null and the raster still counts as current, so
// the work is not repeated until something changes.
void TextField::redraw(double scale) {
    layout();
    rasterDirty_ = false;
    resolution_ = scale;
    // Moved out rather than copied, so that a use count of 1 further down means that nobody
    // outside this field holds the texture.
    std::shared_ptr<Texture> previous = std::move(texture_);
    texture_.reset();
    area_ = {};
    if (text_.empty() || ink_.isEmpty()) return;
    // The pixels cover the ink, cut a little outside the box.
    double margin = std::ceil(clampSize(format_.size) * 0.3);
    Rectangle clip{-margin, -margin, autoW_ + 2 * margin, autoH_ + 2 * margin};
    Rectangle a = ink_.intersection(clip);
    if (a.isEmpty()) return;
    // One transparent pixel around the ink keeps the edges of the glyphs whole however the
    // renderer samples the texture's outermost pixels.
    double l = std::floor(a.x * scale) / scale - 1 / scale, t = std::floor(a.y * scale) / scale - 1 / scale;
    // Edges are rounded outwards to whole pixels before the extra pixel is added. At scale 2 a
    // left edge of 1.3 becomes floor(2.6) / 2 - 0.5 = 0.5.
    double r = std::ceil(a.right() * scale) / scale + 1 / scale, b = std::ceil(a.bottom() * scale) / scale + 1 / scale;
    // Very large fields are drawn at a lower resolution rather than into huge textures.
    double longest = std::max(r - l, b - t) * scale;
    if (longest > kMaxSide) {
        // A longest side of 8192 pixels halves the scale. The edges are then computed again,
        // because the pixel grid they were rounded to has changed.
        scale *= kMaxSide / longest;
        resolution_ = scale;
        l = std::floor(a.x * scale) / scale - 1 / scale;
        t = std::floor(a.y * scale) / scale - 1 / scale;
        r = std::ceil(a.right() * scale) / scale + 1 / scale;
        b = std::ceil(a.bottom() * scale) / scale + 1 / scale;
    }
    // The edges lie on the pixel grid, so the products are whole numbers apart from floating-point
    // error, which lround removes.
    int pw = std::max(1, int(std::lround((r - l) * scale))), ph = std::max(1, int(std::lround((b - t) * scale)));
    // The outward rounding and the extra pixels can push the reduced size slightly over the limit
    // again.
    pw = std::min(pw, kMaxSide);
    ph = std::min(ph, kMaxSide);
    // Derived from the final pixel counts, so that one texel covers exactly 1 / scale units.
    area_ = {l, t, pw / scale, ph / scale};

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    // Translation follows scaling and is therefore in design units. It puts the area's top left
    // corner at pixel (0, 0) and the layout's origin at its offset in the box.
    cairo_translate(cr, -l + offsetX_, -t + offsetY_);
    uint32_t c = format_.color;
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    // The measured layout is drawn through the scaled context: glyphs are rasterised at the
    // context's resolution, at the positions measured in design units.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    pango_cairo_show_layout(cr, layout_);
    cairo_destroy(cr);
    // Pending drawing must reach the image's memory before it is read directly.
    cairo_surface_flush(s);
    // Cairo stores colour multiplied by alpha, while the textures are blended with straight alpha.
    // The result is used after the surface and its memory are gone.
    auto px = Graphics::unpremultiply(cairo_image_surface_get_data(s), pw, ph, cairo_image_surface_get_stride(s));
    cairo_surface_destroy(s);
    // A text that changes often (a clock's points) mostly keeps its size: its texture, which
    // nobody else holds, takes the new pixels in place and its GPU copy is updated, not made anew.
    if (previous && previous.use_count() == 1 && previous->data() && previous->data().use_count() <= 2 &&
        previous->data()->width() == pw && previous->data()->height() == ph && previous->region().x == 0 &&
        previous->region().y == 0 && !previous->frame()) {
        // The new pixels have the same size, so the buffer still fits the texture's width and
        // height. touch() follows the write, so the change is announced once the pixels are in
        // place.
        previous->data()->pixels() = std::move(px);
        previous->data()->touch();
        texture_ = std::move(previous);
    } else {
        texture_ = Texture::fromPixels(pw, ph, std::move(px));
    }
    // Reached only when pixels were really drawn; an empty text or one without visible ink returns
    // earlier.
    ++redraws_;
}

std::shared_ptr<Texture> TextField::texture() {
    // A resolution of 0 means nothing was drawn yet. Otherwise a dirty field is redrawn at the
    // resolution it last had.
    if (rasterDirty_ || resolution_ <= 0) redraw(resolution_ > 0 ? resolution_ : 1);
    return texture_;
}

Rectangle TextField::getBounds(const DisplayObject* target) {
    layout();
    Matrix m = getTransformationMatrix(target);
    // The bounds are those of the box after auto-sizing; ink that overhangs the box is not
    // included.
    return m.transformRect({0, 0, autoW_, autoH_});
}

void TextField::render(render::RenderContext& ctx, double parentAlpha) {
    if (text_.empty()) return;
    double need = Raster::neededResolution(ctx);
    if (need <= 0) return;
    // The resolution is settled before drawing, since redraw() may replace both the texture and
    // the area used below.
    if (rasterDirty_ || Raster::stale(resolution_, need)) redraw(Raster::stepped(need));
    if (!texture_) return;
    Raster::draw(ctx, *placement_, area_, *texture_, parentAlpha * alpha(), blendMode());
}

void TextField::dispose() {
    texture_.reset();
    // Marked dirty so that a later render() or texture() draws the pixels again. The Pango layout
    // is kept until destruction.
    rasterDirty_ = true;
    DisplayObject::dispose();
}

namespace {
// Names are matched exactly; any other text turns auto-sizing off rather than keeping the current
// mode.
TextFieldAutoSize autoSizeFromText(const std::string& s) {
    if (s == "horizontal") return TextFieldAutoSize::Horizontal;
    if (s == "vertical") return TextFieldAutoSize::Vertical;
    if (s == "bothDirections") return TextFieldAutoSize::BothDirections;
    return TextFieldAutoSize::None;
}
const char* autoSizeText(TextFieldAutoSize a) {
    switch (a) {
    case TextFieldAutoSize::Horizontal: return "horizontal";
    case TextFieldAutoSize::Vertical: return "vertical";
    case TextFieldAutoSize::BothDirections: return "bothDirections";
    default: return "none";
    }
}
} // namespace

std::optional<core::Properties::Accessor> TextField::numberProperty(const std::string& n) {
    // The accessors here capture `this`, so they must not be used after the field is destroyed.
    if (n == "fontSize" || n == "size") return Accessor{[this] { return format_.size; }, [this](double v) { setFontSize(v); }};
    if (n == "color" || n == "fontColor")
        return Accessor{[this] { return double(format_.color); },
                        [this](double v) { setColor(uint32_t(std::isfinite(v) && v > 0 ? v : 0)); }};
    // Without a setter the measured size is read-only. Reading it may run the layout.
    if (n == "textWidth") return Accessor{[this] { return textWidth(); }, nullptr};
    if (n == "textHeight") return Accessor{[this] { return textHeight(); }, nullptr};
    return DisplayObject::numberProperty(n);
}

bool TextField::setProperty(const std::string& n, const core::Value& v) {
    // Alignments pass the current value as fallback, so an unknown name changes nothing. True
    // means that the name was handled here, even if the value stayed the same.
    if (n == "text") setText(v.asText());
    else if (n == "font" || n == "fontName") setFont(v.asText());
    else if (n == "bold") setBold(v.asFlag());
    else if (n == "italic") setItalic(v.asFlag());
    else if (n == "hAlign" || n == "horizontalAlign") setHorizontalAlign(TextFormat::hAlignFromText(v.asText(), format_.horizontalAlign));
    else if (n == "vAlign" || n == "verticalAlign") setVerticalAlign(TextFormat::vAlignFromText(v.asText(), format_.verticalAlign));
    else if (n == "autoSize") setAutoSize(autoSizeFromText(v.asText()));
    else if (n == "wordWrap") setWordWrap(v.asFlag());
    else return DisplayObject::setProperty(n, v);
    return true;
}

std::optional<core::Value> TextField::getProperty(const std::string& n) {
    if (n == "text") return core::Value(text_);
    if (n == "font" || n == "fontName") return core::Value(format_.font);
    if (n == "bold") return core::Value(format_.bold);
    if (n == "italic") return core::Value(format_.italic);
    if (n == "hAlign" || n == "horizontalAlign") return core::Value(TextFormat::toText(format_.horizontalAlign));
    if (n == "vAlign" || n == "verticalAlign") return core::Value(TextFormat::toText(format_.verticalAlign));
    if (n == "autoSize") return core::Value(autoSizeText(autoSize_));
    if (n == "wordWrap") return core::Value(wordWrap_);
    return DisplayObject::getProperty(n);
}

} // namespace platform::display
