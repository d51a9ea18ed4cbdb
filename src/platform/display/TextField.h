#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"
#include "platform/display/Texture.h"
#include <memory>
#include <string>

typedef struct _PangoLayout PangoLayout;

namespace platform::display {

// Whether a text field's box follows its text: in width (no wrapping), in height (wrapping at
// the box width), in both (no wrapping), or not at all.
enum class TextFieldAutoSize { None, Horizontal, Vertical, BothDirections };

// A box of text drawn with Pango into a texture. The text (UTF-8; "\n" breaks lines) is laid out
// in design units and aligned in the box; with word wrap on, lines wrap at the box width unless
// the box grows horizontally. The pixels are drawn again only when the text, the format, the box
// or the resolution it is shown at changes; the resolution follows the pixel scale at which the
// field is drawn (design units may be scaled by the window and by parents), so text stays crisp.
// Text that overflows the box is cut a little outside it.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = "", TextFormat format = TextFormat());
    ~TextField() override;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;
    static std::shared_ptr<TextField> create(double width, double height, std::string text = "",
                                             TextFormat format = TextFormat()) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(format));
    }

    const std::string& text() const { return text_; }
    void setText(std::string t);

    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);
    void setFont(std::string family);
    void setFontSize(double size);
    void setColor(uint32_t rgb);
    void setBold(bool on);
    void setItalic(bool on);
    void setHorizontalAlign(HAlign a);
    void setVerticalAlign(VAlign a);

    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    // The box, in the field's own units (after auto-sizing).
    double boxWidth();
    double boxHeight();
    void setBoxSize(double w, double h);
    // Width and height in the parent's units resize the box (the scale stays).
    void setWidth(double v) override;
    void setHeight(double v) override;

    // Where the laid-out text lies in the field's own units (its logical extents, aligned in the
    // box), and its size.
    Rectangle textBounds();
    double textWidth() { return textBounds().width; }
    double textHeight() { return textBounds().height; }

    // The texture now shown (drawn at one pixel per unit when it has not been drawn yet); null
    // for an empty text. Its pixels cover `textureArea()` of the field's units. A new text of
    // the same size in pixels is drawn into the same texture unless the texture is held
    // elsewhere (hold the texture itself, not only its data, to keep its pixels).
    std::shared_ptr<Texture> texture();
    Rectangle textureArea() const { return area_; }
    // Pixels per unit of the texture now shown.
    double resolution() const { return resolution_; }
    // How many times the pixels were drawn.
    int redrawCount() const { return redraws_; }

    Rectangle getBounds(const DisplayObject* target) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;
    void dispose() override;

    // "text", "font"/"fontName", "fontSize"/"size", "color"/"fontColor", "bold", "italic",
    // "hAlign"/"horizontalAlign", "vAlign"/"verticalAlign", "autoSize" ("none", "horizontal",
    // "vertical", "bothDirections"), "wordWrap"; "textWidth"/"textHeight" read only.
    // Adds "fontSize" (also "size"), "color" (also "fontColor") and the read-only "textWidth"
    // and "textHeight".
    std::optional<Accessor> numberProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const core::Value& v) override;
    std::optional<core::Value> getProperty(const std::string& name) override;

private:
    // Changes one part of the format through setFormat.
    template <class Edit> void editFormat(Edit&& edit);
    void changed(bool relayout);
    void layout();
    void redraw(double scale);

    std::string text_;
    TextFormat format_;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    bool wordWrap_ = true;
    double boxW_, boxH_;

    // Layout results (design units). The layout itself is kept and drawn as measured, so the
    // lines break the same way whatever the resolution.
    PangoLayout* layout_ = nullptr;
    bool layoutDirty_ = true;
    double autoW_ = 0, autoH_ = 0;     // the box after auto-sizing
    Rectangle textBounds_;             // logical extents in the box
    Rectangle ink_;                    // ink extents in the box
    double offsetX_ = 0, offsetY_ = 0; // where the layout's origin goes in the box

    // Raster.
    bool rasterDirty_ = true;
    std::shared_ptr<Texture> texture_;
    Rectangle area_;
    double resolution_ = 0;
    int redraws_ = 0;
    std::shared_ptr<DisplayObject> placement_; // moves the texture to its area when drawing
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace platform::display
