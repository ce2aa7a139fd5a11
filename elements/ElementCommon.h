#pragma once

#include <zolt/elements/Host.h>
#include <zolt/platform/Canvas.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/Types.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

namespace zolt {

struct ElementClassDescription;
struct MenuItemDescription;

/// The prompt the host shows once a command is ready to be processed.
inline constexpr const char* kProcessPrompt = "\"Verarbeiten\" BEDIENEN";

/// Whether a command handler writes kProcessPrompt into the host's PromptText.
enum class Prompt { Write, Keep };

/// Element color from StateBits: 8 white, else 1 red, else 2 green, else 4 blue, else yellow.
vcl::TColor StateColor(std::int32_t bits);
/// The same rule without the white test, for turnouts and level crossings.
vcl::TColor StateColorNoWhite(std::int32_t bits);

/// Color of a label from its color code: 1 red, 2 yellow, any other value white. Train
/// numbers on main tracks and the names of signal marks use it.
vcl::TColor LabelColor(std::int32_t code);

/// AreaPrefix + kind letter + ElementName, e.g. "10G1"; signals pass an empty letter.
std::string IdentityText(const std::string& areaPrefix, const std::string& kindLetter,
                         const std::string& elementName);

/// Integer nearest to num / den (den > 0); ties go to the even neighbour, as the platform's
/// Round does.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den);
using vcl::FloorDiv;

/// Every drawing formula computes in vcl::Integer, the platform's wrapping 32-bit arithmetic,
/// from the fields to these calls, so any value the host writes draws where the platform's
/// integers put it.
vcl::TPoint Pt(vcl::Integer x, vcl::Integer y);
void DrawRectangle(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
                   vcl::Integer y2);
void DrawEllipse(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
                 vcl::Integer y2);
void DrawLine(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
              vcl::Integer y2);
void DrawTextAt(vcl::TCanvas& canvas, vcl::Integer x, vcl::Integer y, const std::string& text);

/// Pen and brush in one color, as every filled element piece is drawn.
void SetPenAndBrush(vcl::TCanvas& canvas, vcl::TColor color);

/// Throws vcl::ERangeError naming the table and the valid range when index lies outside
/// first..last; the status lines read their record only after this check.
void CheckTableIndex(const char* lead, std::int32_t index, const char* table, std::int64_t first,
                     std::int64_t last);

/// What every track-diagram element control shares: the host it writes its commands to,
/// the paint skeleton, the operating-area frame, and helpers that keep each family's
/// Create and menu handlers short.
class TElementControl : public vcl::TGraphicControl {
public:
    /// Only the line controls paint without the canvas lock.
    enum class CanvasLocking { Locked, Unlocked };

    TElementControl(vcl::TComponent* AOwner, Host& host,
                    CanvasLocking locking = CanvasLocking::Locked);

    Host& host;

    /// Holds the canvas lock (unless the family paints without it) around DrawElement;
    /// the lock is released also when drawing throws.
    void Paint() final;

protected:
    /// The family's drawing; Canvas is valid and locked as the family asks.
    virtual void DrawElement(vcl::TCanvas& canvas) = 0;

    /// The operating-area frame: Rectangle(0, 0, Width, Height) in pen and brush colors,
    /// drawn only while the host's check box is ticked.
    void DrawFrame(vcl::TCanvas& canvas, const HostCheckBox& checkBox, vcl::TColor pen,
                   vcl::TColor brush) const;

    /// Appends word + "," + identity to the host's command line (see AppendCommandText).
    void AppendCommand(const std::string& word, const std::string& identity, Prompt prompt) const;
    /// Appends text to the host's command line with no separator, so commands queue up;
    /// then enables ProcessButton and CancelButton and writes the prompt if asked.
    void AppendCommandText(const std::string& text, Prompt prompt) const;
    /// Replaces the host's command line with text; then enables CancelButton and
    /// ProcessButton and writes the prompt.
    void ReplaceCommandText(const std::string& text) const;
    /// Enables ProcessButton, then CancelButton.
    void EnableHostButtons() const;

    /// StatusText := text, then StatusTextState := 8.
    void ShowStatusLine(const std::string& text) const;
    /// StatusText := empty; StatusTextState stays.
    void ClearStatusLine() const;

    /// Creates the menus and items the class's description lists, all owned by this control,
    /// fills the members that hold them and binds their clicks. The constructor of every class
    /// with menus calls it once in its body, when the members it fills have their defaults.
    void BuildMenus(const ElementClassDescription& description);

private:
    void AddMenuItem(vcl::TMenuItem& parent, const MenuItemDescription& description,
                     const ElementClassDescription& elementClass);
    /// What a plain command item's click does.
    void WriteCommand(const MenuItemDescription& item, const ElementClassDescription& elementClass);

    CanvasLocking locking_;
};

} // namespace zolt

#pragma GCC visibility pop
