#pragma once
#include "platform/display/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Image.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Quad.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextInput.h"
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::tools {

// Factories of the display objects that screens and widgets draw. Every factory takes the parent
// first (the UI factories among their first arguments): when one is given, the new object is
// added on top of it through the parent's own add operation; when it is null, the object is only
// returned. Textures are looked up by name in the asset registry; a name the registry does not
// hold gives an object without a texture (it shows nothing). Arguments described as "cut" are
// cut to whole numbers towards zero (10.9 becomes 10, -2.7 becomes -2).
class Make {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    using TexturePtr = std::shared_ptr<platform::display::Texture>;

    // An image of the texture `imageID` at its texture's size; x and y cut.
    static platform::display::ImagePtr image(const Parent& parent, const std::string& imageID, double x = 0,
                                             double y = 0);
    // A solid rectangle (all four numbers cut) with alpha and rotation (radians) about its
    // top-left corner.
    static std::shared_ptr<platform::display::Quad> quad(const Parent& parent, double x, double y, double width,
                                                         double height, uint32_t color = 0, double alpha = 1,
                                                         double rotation = 0);
    // An image of a drawn rectangle, rounded rectangle or circle, from the shape cache: the same
    // parameters share one texture, drawn once. Corners are quarter-ellipses whose full width
    // and height are `roundedCorners`. The image includes the outer half of the border, so a
    // border of thickness t makes it t larger each way; x and y are not cut.
    static platform::display::ImagePtr shapeImage(const Parent& parent, double x, double y, double width,
                                                  double height, bool fill, uint32_t fillColor = 0,
                                                  uint32_t borderColor = 0xFFFFFF, double borderThickness = 0,
                                                  int32_t roundedCorners = 0);
    // A button of the idle texture; the fourth argument names the pressed look and the fifth the
    // hover look (each only when not empty). With a text, the label takes the font arguments;
    // without, the button keeps its default font. x and y are not cut.
    static platform::display::ButtonPtr button(const Parent& parent, double x, double y,
                                               const std::string& idleImageID, const std::string& overImageID = "",
                                               const std::string& downImageID = "", const std::string& text = "",
                                               const std::string& fontName = "Arial", double fontSize = 24,
                                               uint32_t fontColor = 0, bool fontBold = false);
    // An invisible hit area: a button whose only texture is a transparent texture of its own of
    // width x height (all four numbers cut).
    static platform::display::ButtonPtr emptyButton(const Parent& parent, double x, double y, double width,
                                                    double height);
    // A text field of that box (all four numbers cut), text, font and alignment ("left",
    // "center", "right" / "top", "center", "bottom"). Null in display-list mode.
    static platform::display::TextFieldPtr text(const Parent& parent, double x, double y, double width,
                                                double height, const std::string& text = "",
                                                const std::string& fontName = "Verdana", double fontSize = 12,
                                                uint32_t color = 0, bool bold = false,
                                                const std::string& hAlign = "left",
                                                const std::string& vAlign = "center");
    // A text input of that box with `padding` on all four sides (all numbers cut), the editor
    // and prompt factories when given, the prompt when not empty and an image of
    // `backgroundImageID` as its background when not empty.
    static platform::ui::TextInputPtr textInput(const Parent& parent, double x, double y, double width,
                                                double height, platform::ui::TextEditorFactory textEditorFactory = nullptr,
                                                const std::string& prompt = "",
                                                platform::ui::PromptFactory promptFactory = nullptr,
                                                const std::string& backgroundImageID = "", double padding = 0);
    // Each call of the factory makes an editor on the system's text entry with that font family,
    // size, colour, masking and alignment.
    static platform::ui::TextEditorFactory textFactory(const std::string& fontFamily, double fontSize,
                                                       uint32_t fontColor = 0, bool displayAsPassword = false,
                                                       const std::string& align = "left");
    // Each call of the factory makes a text field with that font, size, colour, bold, italic and
    // alignment (a prompt).
    static platform::ui::PromptFactory promptFactory(const std::string& fontFamily, double fontSize,
                                                     uint32_t fontColor = 0, bool isBold = false, bool isItalic = false,
                                                     const std::string& align = "left");
    // A scroll container with fixed scroll bars, scrolled by its bars and the mouse wheel, its
    // positions snapped to pixels. "vertical": a column with `gap` and `padding` aligned by
    // `vAlign`; "horizontal": a row aligned by `hAlign`; any other direction: no layout.
    // Background: the image of `bgSkin`; else, with a `bgColor` (NaN: none), a solid rectangle,
    // or with a border a drawn rectangle. Numbers but the colours cut.
    static platform::ui::ScrollContainerPtr scrollContainer(const Parent& parent = nullptr, double x = 0, double y = 0,
                                                            double width = 50, double height = 50,
                                                            const std::string& direction = "vertical", double gap = 15,
                                                            double padding = 0, const std::string& bgSkin = "",
                                                            double bgColor = NAN, uint32_t borderColor = 0,
                                                            double borderThickness = 0,
                                                            const std::string& vAlign = "top",
                                                            const std::string& hAlign = "left");
    // A check box of `width` x `width` (width, x, y cut): background `bgSkin` or a white square
    // with a 1-unit black outline; check mark `checkSkin` or a black cross of 3-unit lines over
    // half the width, placed a quarter of the width in; with a label, a text field `width` high
    // and as wide as its text, 5 units right of the box.
    static platform::ui::CheckBoxPtr checkBox(const Parent& parent, double width = 25, double x = 0, double y = 0,
                                              const std::string& bgSkin = "", const std::string& checkSkin = "",
                                              bool selected = false, const std::string& label = "",
                                              const std::string& fontName = "Verdana", double fontSize = 14,
                                              uint32_t color = 0, bool bold = false);
    // An empty container with the children appended in order (it takes no parent).
    static platform::display::SpritePtr sprite(const std::vector<platform::display::DisplayObjectPtr>& children = {});
    // A container at (x, y) holding a button of three solid-colour textures (cached by size and
    // colours) and over it a text field of the same size that ignores touches.
    static platform::display::SpritePtr spriteButton(const Parent& parent, double x, double y, double width,
                                                     double height, uint32_t idleColor = 0xCCCCCC,
                                                     uint32_t overColor = 0xDDDDDD, uint32_t downColor = 0xEEEEEE,
                                                     const std::string& fontName = "Arial", const std::string& text = "",
                                                     uint32_t fontColor = 0, double fontSize = 18, bool bold = false,
                                                     const std::string& hAlign = "center",
                                                     const std::string& vAlign = "center");
    // A texture of the drawing, cropped to its bounds on a transparent background (null when it
    // drew nothing with a size).
    static TexturePtr textureFromShape(const platform::display::Graphics& shape);
    static TexturePtr textureFromShape(const platform::display::Shape& shape) { return textureFromShape(shape.graphics()); }
    // Scroll bars whose thumb shows the three images as its idle, hover and pressed skins, over a
    // track showing `trackID`.
    static platform::ui::ScrollContainer::ScrollBarFactory scrollBarFactory(const std::string& idleID,
                                                                            const std::string& overID,
                                                                            const std::string& downID,
                                                                            const std::string& trackID);
    // A particle system configured by the XML asset `pexID` with the texture `imageID`, driven by
    // the main animation clock. Without a duration it runs until stopped; with one it runs that
    // many seconds, then removes itself from its parent and is disposed of.
    static platform::display::ParticleSystemPtr particle(const Parent& parent, const std::string& pexID,
                                                         const std::string& imageID, double x = 0, double y = 0,
                                                         std::optional<double> duration = std::nullopt);

    // -- the caches, for tests
    static size_t shapeCacheSize();
    static size_t shapeDrawings();
    static size_t spriteButtonCacheSize();

    // A number cut to a 32-bit integer towards zero (NaN gives 0; out of range, the nearest end).
    static int32_t cut(double v);

    // Empties the caches (tests).
    static void reset();
};

} // namespace dravik::tools
