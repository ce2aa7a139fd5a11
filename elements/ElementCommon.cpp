#include "elements/ElementCommon.h"

#include <cassert>
#include <string>

namespace zolt {

vcl::TColor StateColour(std::int32_t bits) {
    if ((bits & 8) != 0) {
        return vcl::clWhite;
    }
    return StateColourNoWhite(bits);
}

vcl::TColor StateColourNoWhite(std::int32_t bits) {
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

vcl::TColor LabelColour(std::int32_t code) {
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

std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
    assert(den > 0 && "RoundDiv needs a positive divisor");
    std::int64_t quotient = num / den;
    const std::int64_t remainder = num % den;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    const std::int64_t away = num < 0 ? -1 : 1;
    if (twice > den || (twice == den && quotient % 2 != 0)) {
        quotient += away;
    }
    return quotient;
}

vcl::TPoint Pt(std::int64_t x, std::int64_t y) {
    return {vcl::Wrap32(x), vcl::Wrap32(y)};
}

void DrawRectangle(vcl::TCanvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2) {
    canvas.Rectangle(vcl::Wrap32(x1), vcl::Wrap32(y1), vcl::Wrap32(x2), vcl::Wrap32(y2));
}

void DrawEllipse(vcl::TCanvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                 std::int64_t y2) {
    canvas.Ellipse(vcl::Wrap32(x1), vcl::Wrap32(y1), vcl::Wrap32(x2), vcl::Wrap32(y2));
}

void DrawLine(vcl::TCanvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
              std::int64_t y2) {
    canvas.MoveTo(vcl::Wrap32(x1), vcl::Wrap32(y1));
    canvas.LineTo(vcl::Wrap32(x2), vcl::Wrap32(y2));
}

void DrawTextAt(vcl::TCanvas& canvas, std::int64_t x, std::int64_t y, const std::string& text) {
    canvas.TextOut(vcl::Wrap32(x), vcl::Wrap32(y), text);
}

void SetPenAndBrush(vcl::TCanvas& canvas, vcl::TColor colour) {
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
}

void CheckTableIndex(const char* lead, std::int32_t index, const char* table, std::int64_t first,
                     std::int64_t last) {
    if (index < first || index > last) {
        const std::string range =
            last < first ? "leer" : std::to_string(first) + ".." + std::to_string(last);
        throw vcl::ERangeError(std::string(lead) + " Index " + std::to_string(index) +
                               " liegt außerhalb von " + table + " (" + range + ")");
    }
}

TElementControl::TElementControl(vcl::TComponent* AOwner, Host& host, CanvasLocking locking)
    : vcl::TGraphicControl(AOwner), host(host), locking_(locking) {}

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
    host.StatusText.Text.clear();
}

} // namespace zolt
