/*
 * Paints controls in state B after state A and compares the recorded drawing operations with those
 * of a control that was in B from the start. PaintAfter takes one setter for each state and
 * returns the four results; the fixed table and the random rounds both run through it. The setters
 * write to the control and to one shared host, so the setter that ran last decides the host values
 * of the next paint. A further test reads every field before a paint and compares most of them
 * afterwards.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/BahnUG.h>
#include <zolt/elements/ElementClasses.h>
#include <zolt/elements/Strecke.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Paint is a function of the fields and the host's check boxes and mode values alone: a
// control painted after any other state, by itself or by another control on the same surface,
// draws exactly what a fresh control in the same state draws.

namespace zolt::test {
namespace {

using Ops = std::vector<vcl::DrawOp>;

// The canvas is cleared first, so the result holds this paint's operations alone even on a reused
// surface. The caller gets its own vector, which a later Clear cannot empty.
Ops OpsOn(vcl::RecordingCanvas& canvas, TElementControl& control) {
    canvas.Clear();
    control.PaintOn(canvas);
    return canvas.Ops();
}

// What a fresh control in B draws, and what is drawn in B after A in three ways: the control
// painted in A and then in B on a fresh surface; the same on one surface; and another
// control painted in A on the surface that the fresh control in B is painted on next.
struct Paints {
    Ops fresh, again, sameSurface, afterOther;
};

// Both setters must set the host as well as the control, since the host is shared and not reset in
// between. setA may give a new state on each call, but setB runs four times and has to give the
// same one each time.
Paints PaintAfter(const ElementClassDescription& d, TestHost& host,
                  const std::function<void(TElementControl&)>& setA,
                  const std::function<void(TElementControl&)>& setB) {
    Paints paints;
    const auto inA = [&] {
        // The unique_ptr owns the control. Where inA() or inB() is used as a temporary, the
        // control lives to the end of that full expression, so it outlasts the paint or copy it is
        // passed to.
        std::unique_ptr<TElementControl> control(d.Create(nullptr, host));
        setA(*control);
        return control;
    };
    const auto inB = [&] {
        std::unique_ptr<TElementControl> control(d.Create(nullptr, host));
        setB(*control);
        return control;
    };

    const auto painted = inA();
    PaintOps(*painted);
    // inB() has to run between the two paints because it also switches the host to B. reference is
    // not painted, so the fields copied from it are B as set, not as a paint may have left them.
    const auto reference = inB();
    CopyFields(d, *reference, *painted);
    paints.again = PaintOps(*painted);

    // Both paints now go to one surface, so pen, brush or font state left on the canvas can show
    // as well. Evaluating inB() as an argument sets the host to B before the second paint.
    vcl::RecordingCanvas surface;
    const auto onSurface = inA();
    OpsOn(surface, *onSurface);
    CopyFields(d, *inB(), *onSurface);
    paints.sameSurface = OpsOn(surface, *onSurface);

    // Here another control uses the surface first. The two calls must stay in this order, each
    // setting the host for its own paint.
    OpsOn(surface, *inA());
    paints.afterOther = OpsOn(surface, *inB());

    paints.fresh = PaintOps(*inB());
    return paints;
}

struct PurityCase {
    const char* what;
    const char* className;
    ElementState a, b;
};

// A state is a list of field values, optionally followed by host values; an empty one leaves the
// control as created. One row, for instance, puts the scale bar's wide pen before a framed marker,
// where a leftover width would change the recorded pen.
const PurityCase kPurityCases[] = {
    {"main track: vertical figure with circles and number, then the horizontal one",
     "THauptgleis",
     {{{"FigureMode", std::int64_t{3}},
       {"CircleLeft", true},
       {"CircleRight", true},
       {"TrainNumber", std::string("12")},
       {"Height", std::int64_t{40}}}},
     {{{"TrainNumber", std::string("5")}}, {{"ShowBlock", 1}}}},
    {"slim main track: wide pen, then the vertical figure",
     "THauptgleisB",
     {{{"FigureMode", std::int64_t{2}}}},
     {{{"FigureMode", std::int64_t{3}}, {"TrainNumber", std::string("7")}}}},
    {"other element: the scale bar's wide pen, then a marker in its frame",
     "TSonst",
     {{{"ElementKind", std::int64_t{2}}, {"Width", std::int64_t{40}}}},
     {{{"ElementKind", std::int64_t{3}}, {"Width", std::int64_t{30}}, {"Height", std::int64_t{20}}},
      {{"ShowSonst", 1}}}},
    {"other element: the scale bar's wide pen, then the silver arrow",
     "TSonst",
     {{{"ElementKind", std::int64_t{2}}, {"Width", std::int64_t{40}}}},
     {{{"ElementKind", std::int64_t{5}}, {"Width", std::int64_t{40}}}}},
    {"slim other element: a large bold text, then the arrow and no text",
     "TSonstB",
     {{{"ElementKind", std::int64_t{1}},
       {"SizeCode", std::int64_t{20}},
       {"StyleCode", std::int64_t{1}},
       {"ExtraText", std::string("Text")}}},
     {{{"ElementKind", std::int64_t{5}}, {"Width", std::int64_t{40}}}}},
    {"line: red and mirrored, then as created",
     "TStrecke",
     {{{"LineState", std::int64_t{2}}, {"Mirrored", true}}},
     {}},
    {"slim line: painted twice, the black square outlined thin both times", "TStreckeB", {}, {}},
    {"level crossing: the bold Arial label, then only the left \"FÜ\" mark",
     "TBahnUG",
     {{{"CrossingX", std::int64_t{30}}}},
     {{{"CrossingX", std::int64_t{30}}, {"ShapeFlags", std::int64_t{4 | 32}}}}},
    {"level crossing: the closed bar's wide pen, then the barriers",
     "TBahnUG",
     {{{"CrossingX", std::int64_t{30}}, {"CrossingState", std::int64_t{3}}}},
     {{{"CrossingX", std::int64_t{30}}, {"ShapeFlags", std::int64_t{1 | 16}}}}},
    {"slim level crossing: a red label, then the kilometre text alone",
     "TBahnUGB",
     {{{"CrossingX", std::int64_t{30}}, {"CrossingState", std::int64_t{1}}}},
     {{{"CrossingX", std::int64_t{30}},
       {"ShapeFlags", std::int64_t{8 | 4}},
       {"KmText", std::string("3,4")}}}},
    {"track: the white name label, then the bar in its frame",
     "TGleis",
     {{{"ShapeCode", std::int64_t{1}}, {"TrackLength", std::int64_t{60}}}},
     {{{"TrackLength", std::int64_t{60}}}, {{"ShowGleis", 1}}}},
    {"slim track: a step with its label, then the short bar",
     "TGleisB",
     {{{"ShapeCode", std::int64_t{5}}, {"LeftY", std::int64_t{20}}, {"BendX", std::int64_t{30}}}},
     {{{"ShapeCode", std::int64_t{2}}, {"TrackLength", std::int64_t{60}}}}},
    {"turnout: the yellow hook on a red label, then figure 0 in its frame",
     "TWeiche",
     {{{"ShapeCode", std::int64_t{10}}, {"LabelOnRed", true}, {"PointsHighlighted", true}}},
     {{}, {{"ShowWeiche", 1}}}},
    {"slim turnout: a crossing, then a hook figure",
     "TWeicheB",
     {{{"ShapeCode", std::int64_t{8}}, {"LiesLeft", true}}},
     {{{"ShapeCode", std::int64_t{13}}}}},
    {"signal: a selected two-way mark's wide frame, then a main signal in its frame",
     "TSignal",
     {{{"SignalKind", std::int64_t{8}},
       {"Selected", true},
       {"IndicatorState", std::int64_t{2}},
       {"Orientation", std::int64_t{9}}}},
     {{{"NameHighlight", true}}, {{"ShowSignal", 1}}}},
    {"slim signal: outlines of pen width 2, then a selected six-corner symbol",
     "TSignalB",
     {{{"SignalKind", std::int64_t{1}}, {"SbState", std::int64_t{2}}}},
     {{{"SignalKind", std::int64_t{4}}, {"Selected", true}}}},
};

TEST(PaintPurityTest, EveryClassDrawsAfterAnyStateWhatAFreshControlDraws) {
    TestHost host;
    std::vector<std::string> covered;
    for (const PurityCase& c : kPurityCases) {
        const ElementClassDescription& d = ClassNamed(c.className);
        covered.push_back(d.Name);
        // The inner function keeps a reference to state. That holds because c.a and c.b live in
        // kPurityCases; a temporary state would dangle.
        const auto set = [&](const ElementState& state) {
            return [&d, &host, &state](TElementControl& control) {
                CopyFields(d, *Created(d, host, state), control);
                SetHost(host, state);
            };
        };
        // Each paint in A sets the host as A has it; B's host is set before B's paints.
        const std::function<void(TElementControl&)> setA = set(c.a);
        const std::function<void(TElementControl&)> setB = set(c.b);
        const Paints paints = PaintAfter(d, host, setA, setB);
        // Without this check a class that draws nothing in B would pass, since four empty lists
        // are equal.
        ASSERT_FALSE(paints.fresh.empty()) << c.what;
        const std::vector<std::string> fresh = Described(paints.fresh);
        EXPECT_EQ(Described(paints.again), fresh) << c.what;
        EXPECT_EQ(Described(paints.sameSurface), fresh) << c.what;
        EXPECT_EQ(Described(paints.afterOther), fresh) << c.what;
    }
    for (const ElementClassDescription* d : ElementClasses()) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), d->Name), covered.end())
            << d->Name << " has no case in kPurityCases";
    }
}

// The three faults an independent model found, with what every paint now draws.
TEST(PaintPurityTest, RepaintsDrawAsTheFirstPaint) {
    TestHost host;
    const vcl::TPen pen;
    const vcl::TFont font;

    // The first paint's result is dropped and the second is checked. std::get throws if the first
    // operation is not a rectangle.
    TStreckeB line(nullptr, host);
    PaintOps(line);
    EXPECT_EQ(std::get<vcl::RectangleOp>(PaintOps(line).front()).Pen,
              (vcl::PenState{vcl::clBlack, pen.Width}));

    const ElementClassDescription& sonst = ClassNamed("TSonst");
    const auto other = Created(sonst, host, {{{"ElementKind", std::int64_t{2}}}});
    other->Width = 40;
    PaintOps(*other);
    // The kind changes from 2 to 3 on the same control, so a wide pen kept from the first paint
    // would show in the frame, which is the first operation. Its right edge is the Width of 40.
    sonst.FindField("ElementKind")->Set(*other, std::int64_t{3});
    host.ShowSonst.Checked = true;
    EXPECT_EQ(PaintOps(*other).front(), Rect(0, 0, 40, 0, vcl::clBlue, vcl::clNavy));
    host.ShowSonst.Checked = false;

    // Two crossings in the same state, one of which drew its Arial label before.
    TBahnUG labelled(nullptr, host);
    TBahnUG plain(nullptr, host);
    PaintOps(labelled);
    // labelled has painted once by now and plain has not; with equal flags both must end in a text
    // in the default font at size 8.
    labelled.ShapeFlags = plain.ShapeFlags = 4 | 16;
    const Ops fromLabelled = PaintOps(labelled);
    const Ops fromPlain = PaintOps(plain);
    EXPECT_EQ(Described(fromLabelled), Described(fromPlain));
    EXPECT_EQ(std::get<vcl::TextOutOp>(fromLabelled.back()).Font,
              (vcl::FontState{font.Name, 8, vcl::clYellow, {}}));
}

// The host's check boxes and mode values, to be put back later.
std::vector<std::int64_t> HostValues(Host& host) {
    // Values are stored in the visiting order of ForEachHostItem, check boxes as 0 or 1. Items of
    // no handled type are skipped and leave no gap, so SetHostValues must keep the same branches
    // or its index would drift.
    std::vector<std::int64_t> values;
    ForEachHostItem(host, [&](std::string_view, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, HostCheckBox>) {
            values.push_back(item.Checked ? 1 : 0);
        } else if constexpr (requires { item.Value(); }) {
            values.push_back(item.Value()); // a mode value
        } else if constexpr (std::is_integral_v<Item>) {
            values.push_back(item);
        }
    });
    return values;
}

// values must come from HostValues: the index moves on by one for each handled item and is not
// checked against the size.
void SetHostValues(Host& host, const std::vector<std::int64_t>& values) {
    std::size_t next = 0;
    ForEachHostItem(host, [&](std::string_view, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, HostCheckBox>) {
            item.Checked = values[next++] != 0;
        } else if constexpr (requires { item.Value(); }) {
            item = static_cast<std::decay_t<decltype(item.Value())>>(values[next++]);
        } else if constexpr (std::is_integral_v<Item>) {
            item = static_cast<Item>(values[next++]);
        }
    });
}

// Random states A and B for every class, host values included.
TEST(PaintPurityTest, AnyStateAfterAnyOtherDrawsAsAFreshControl) {
    constexpr int kRounds = 200;
    TestHost host;
    FieldValues v(20111010);
    for (int round = 0; round < kRounds; ++round) {
        for (const ElementClassDescription* d : ElementClasses()) {
            // Every paint in A has new values of its own.
            const std::function<void(TElementControl&)> setA = [&](TElementControl& control) {
                WriteEveryField(control, *d, v);
                WriteEveryHostValue(host, v);
            };
            // b holds state B for the whole round; setA merely fills it. The host values it wrote
            // are saved at once, because the setA calls inside PaintAfter overwrite them.
            std::unique_ptr<TElementControl> b(d->Create(nullptr, host));
            setA(*b);
            const std::vector<std::int64_t> hostB = HostValues(host);
            const std::function<void(TElementControl&)> setB = [&](TElementControl& control) {
                // Takes nothing from v, so repeated calls give the same B. b itself is not
                // painted, which keeps a paint's write-backs out of the copied fields.
                CopyFields(*d, *b, control);
                SetHostValues(host, hostB);
            };
            const Paints paints = PaintAfter(*d, host, setA, setB);
            const std::vector<std::string> fresh = Described(paints.fresh);
            ASSERT_EQ(Described(paints.again), fresh) << d->Name << " round " << round;
            ASSERT_EQ(Described(paints.sameSurface), fresh) << d->Name << " round " << round;
            ASSERT_EQ(Described(paints.afterOther), fresh) << d->Name << " round " << round;
        }
    }
}

// What a paint leaves in a field: what was set, but for the two write-backs of the controls
// (and the self-sizing of the other-element controls, which their own tests cover).
std::int64_t LeftByPaint(const ElementClassDescription& d, const TElementControl& control,
                         std::string_view field, std::int64_t set) {
    // Reads the control as the paint left it. That works for ShapeFlags and ElementKind because
    // the calling test also checks that those two come out unchanged.
    const auto value = [&](const char* name) {
        return std::get<std::int64_t>(d.FindField(name)->Get(control));
    };
    // With the lowest bit of ShapeFlags set, 0 and 7 end as 7 and any other state as 4, so 3
    // becomes 4. Without the bit the state is left alone.
    if (d.Name == "TBahnUG" && field == "CrossingState" && (value("ShapeFlags") & 1) != 0) {
        return set == 0 || set == 7 ? 7 : 4;
    }
    // For ElementKind 1 the size is raised to a minimum: TSonst turns 3 into 8 and leaves 20,
    // while TSonstB turns 3 into 6.
    if ((d.Name == "TSonst" || d.Name == "TSonstB") && field == "SizeCode" &&
        value("ElementKind") == 1) {
        return std::max<std::int64_t>(set, d.Name == "TSonst" ? 8 : 6);
    }
    return set;
}

TEST(PaintPurityTest, APaintWritesBackOnlyCrossingStateAndTheTextSize) {
    constexpr int kRounds = 300;
    TestHost host;
    FieldValues v(20111011);
    for (int round = 0; round < kRounds; ++round) {
        for (const ElementClassDescription* d : ElementClasses()) {
            const std::unique_ptr<TElementControl> control(d->Create(nullptr, host));
            WriteEveryField(*control, *d, v);
            WriteEveryHostValue(host, v);
            // Holds the fields as read back before the paint, in the order of d->Fields; the loop
            // below pairs the two by index.
            std::vector<FieldValue> set;
            for (const FieldDescription& field : d->Fields) {
                set.push_back(field.Get(*control));
            }
            PaintOps(*control);
            const bool sizesItself = d->Name == "TSonst" || d->Name == "TSonstB";
            for (std::size_t i = 0; i < d->Fields.size(); ++i) {
                const FieldDescription& field = d->Fields[i];
                if (sizesItself && (field.Name == "Width" || field.Name == "Height")) {
                    continue;
                }
                // Integer fields go through LeftByPaint; fields of other types must equal what was
                // set.
                const FieldValue expected =
                    std::holds_alternative<std::int64_t>(set[i])
                        ? FieldValue(
                              LeftByPaint(*d, *control, field.Name, std::get<std::int64_t>(set[i])))
                        : set[i];
                ASSERT_EQ(field.Get(*control), expected)
                    << d->Name << "." << field.Name << " round " << round;
            }
        }
    }
}

} // namespace
} // namespace zolt::test
