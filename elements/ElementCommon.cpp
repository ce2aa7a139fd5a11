/*
 * Supplies what the element classes share: color choice, rounding, drawing helpers, the index
 * check and the base control. Paint takes the canvas lock if the control asks for it and hands
 * over to the class's DrawElement. BuildMenus turns a class description into live menus whose
 * clicks run a handler or write a command. Commands end up in the host's command line, and the
 * host's buttons and prompt are set along with them.
 */
#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/ElementDescription.h>

#include <cassert>
#include <string>

namespace zolt {

// White wins over every other bit: 9 (8 + 1) is white here but red in StateColorNoWhite.
vcl::TColor StateColor(std::int32_t bits) {
    if ((bits & 8) != 0) {
        return vcl::clWhite;
    }
    return StateColorNoWhite(bits);
}

// The lowest set bit decides: 6 (2 + 4) gives green. With none of the three set, as for 0 or 8,
// the color is yellow.
vcl::TColor StateColorNoWhite(std::int32_t bits) {
    if ((bits & 1) != 0) {
        return vcl::clRed;
    }
    if ((bits & 2) != 0) {
        return vcl::clGreen;
    }
    if ((bits & 4) != 0) {
        return vcl::clBlue;
    }
    return vcl::clYellow;
}

vcl::TColor LabelColor(std::int32_t code) {
    switch (code) {
    case 1:
        return vcl::clRed;
    case 2:
        return vcl::clYellow;
    default:
        return vcl::clWhite;
    }
}

std::string IdentityText(const std::string& areaPrefix, const std::string& kindLetter,
                         const std::string& elementName) {
    return areaPrefix + kindLetter + elementName;
}

// Rounds to the nearest whole number and a tie to the even one: 5 / 2 gives 2, 7 / 2 gives 4, -7 /
// 2 gives -4.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
    assert(den > 0 && "RoundDiv needs a positive divisor");
    std::int64_t quotient = num / den;
    const std::int64_t remainder = num % den;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    // The direction comes from num because the quotient can be 0 and has no sign then: -2 / 3
    // starts at 0 and becomes -1.
    const std::int64_t away = num < 0 ? -1 : 1;
    if (twice > den || (twice == den && quotient % 2 != 0)) {
        quotient += away;
    }
    return quotient;
}

vcl::TPoint Pt(vcl::Integer x, vcl::Integer y) {
    return {x.Value(), y.Value()};
}

void DrawRectangle(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
                   vcl::Integer y2) {
    canvas.Rectangle(x1.Value(), y1.Value(), x2.Value(), y2.Value());
}

void DrawEllipse(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
                 vcl::Integer y2) {
    canvas.Ellipse(x1.Value(), y1.Value(), x2.Value(), y2.Value());
}

void DrawLine(vcl::TCanvas& canvas, vcl::Integer x1, vcl::Integer y1, vcl::Integer x2,
              vcl::Integer y2) {
    canvas.MoveTo(x1.Value(), y1.Value());
    canvas.LineTo(x2.Value(), y2.Value());
}

void DrawTextAt(vcl::TCanvas& canvas, vcl::Integer x, vcl::Integer y, const std::string& text) {
    canvas.TextOut(x.Value(), y.Value(), text);
}

// Gives shapes an edge and a fill of the same color; the pen width stays as it was.
void SetPenAndBrush(vcl::TCanvas& canvas, vcl::TColor color) {
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
}

void CheckTableIndex(const char* lead, std::int32_t index, const char* table, std::int64_t first,
                     std::int64_t last) {
    // Both ends belong to the range. An empty table is passed as last < first, for instance 0 and
    // -1; every index then fails and the message says "leer" instead of a range.
    if (index < first || index > last) {
        const std::string range =
            last < first ? "leer" : std::to_string(first) + ".." + std::to_string(last);
        throw vcl::ERangeError(std::string(lead) + " Index " + std::to_string(index) +
                               " liegt außerhalb von " + table + " (" + range + ")");
    }
}

TElementControl::TElementControl(vcl::TComponent* AOwner, Host& host, CanvasLocking locking)
    : vcl::TGraphicControl(AOwner), host(host), locking_(locking) {}

// Where locking is on, the lock is held until DrawElement has returned or thrown. Canvas is usable
// only during a paint, so drawing code must not be called from elsewhere.
void TElementControl::Paint() {
    assert(Canvas != nullptr && "Paint runs only while the parent paints the control");
    vcl::TGraphicControl::Paint();
    if (locking_ == CanvasLocking::Unlocked) {
        DrawElement(*Canvas);
        return;
    }
    const vcl::CanvasLock lock(*Canvas);
    DrawElement(*Canvas);
}

void TElementControl::DrawFrame(vcl::TCanvas& canvas, const HostCheckBox& checkBox, vcl::TColor pen,
                                vcl::TColor brush) const {
    // The rectangle covers the whole control, so it has to be drawn before the figure.
    if (!checkBox.Checked) {
        return;
    }
    canvas.Pen.Color = pen;
    canvas.Brush.Color = brush;
    canvas.Rectangle(0, 0, Width, Height);
}

void TElementControl::AppendCommand(const std::string& word, const std::string& identity,
                                    Prompt prompt) const {
    AppendCommandText(word + "," + identity, prompt);
}

void TElementControl::AppendCommandText(const std::string& text, Prompt prompt) const {
    // The text is joined on without a separator: "UE,10U1A" goes directly behind what the line
    // already holds.
    host.CommandLine.Text = host.CommandLine.Text + text;
    EnableHostButtons();
    if (prompt == Prompt::Write) {
        host.PromptText.Text = kProcessPrompt;
    }
}

void TElementControl::ReplaceCommandText(const std::string& text) const {
    host.CommandLine.Text = text;
    // The controls that replace the line enable the buttons the other way round.
    host.CancelButton.Enabled = true;
    host.ProcessButton.Enabled = true;
    host.PromptText.Text = kProcessPrompt;
}

void TElementControl::EnableHostButtons() const {
    host.ProcessButton.Enabled = true;
    host.CancelButton.Enabled = true;
}

void TElementControl::ShowStatusLine(const std::string& text) const {
    host.StatusText.Text = text;
    host.Globals.StatusTextState = 8;
}

void TElementControl::ClearStatusLine() const {
    // Only the text goes; StatusTextState keeps its value.
    host.StatusText.Text.clear();
}

// The description must outlive the control, because the click and popup handlers keep references
// into it. Every menu needs a Holder, while for items it is optional. If several menus are
// attached, the last one becomes PopupMenu.
void TElementControl::BuildMenus(const ElementClassDescription& description) {
    for (const MenuDescription& menuDescription : description.Menus) {
        auto* menu = new vcl::TPopupMenu(this);
        menuDescription.Holder(*this) = menu;
        if (menuDescription.Attached) {
            PopupMenu = menu;
        }
        if (menuDescription.OnPopup) {
            menu->OnPopup = [this, &menuDescription](vcl::TObject*) {
                menuDescription.OnPopup(*this);
            };
        }
        for (const MenuItemDescription& item : menuDescription.Items) {
            AddMenuItem(menu->Items(), item, description);
        }
    }
}

// Calls itself for the sub-items, so menus can nest to any depth and keep the order of the
// description.
void TElementControl::AddMenuItem(vcl::TMenuItem& parent, const MenuItemDescription& description,
                                  const ElementClassDescription& elementClass) {
    auto* item = new vcl::TMenuItem(this);
    item->Caption = description.Caption;
    item->Enabled = description.Enabled;
    item->Visible = description.Visible;
    parent.Add(item);
    if (description.Holder) {
        description.Holder(*this) = item;
    }
    // The event's sender is ignored: handlers act on the control alone.
    switch (description.Action) {
    case ItemAction::Handler:
        item->OnClick = [this, &description](vcl::TObject*) { description.Handler(*this); };
        break;
    case ItemAction::Command:
        item->OnClick = [this, &description, &elementClass](vcl::TObject*) {
            WriteCommand(description, elementClass);
        };
        break;
    case ItemAction::None:
        break;
    }
    for (const MenuItemDescription& sub : description.Items) {
        AddMenuItem(*item, sub, elementClass);
    }
}

void TElementControl::WriteCommand(const MenuItemDescription& item,
                                   const ElementClassDescription& elementClass) {
    // The argument is fetched at the click, so it follows the control's current fields: word "UE"
    // with the identity "10U1A" gives "UE,10U1A". For a WordOnly item CommandArgument is not
    // called at all.
    const std::string text =
        item.WordOnly ? item.Word : item.Word + "," + elementClass.CommandArgument(*this);
    // When replacing, the item's PromptMode plays no part: ReplaceCommandText writes the prompt
    // every time.
    if (elementClass.Writing == CommandWriting::Replace) {
        ReplaceCommandText(text);
    } else {
        AppendCommandText(text, item.PromptMode);
    }
}

} // namespace zolt
