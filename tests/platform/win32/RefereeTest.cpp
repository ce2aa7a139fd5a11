// The platform's own GDI as the judge of the Qt canvas: the example scenes, seeded random
// ops and ellipses of every small size are drawn by the GDI canvas under wine (one start
// per test) and by the Qt canvas here, and every pixel outside text boxes must agree. Text
// is compared for extent only, as the fonts differ. On a mismatch the two pictures and a
// diff picture of each differing case land in the test's output folder.

#include "DrawCases.h"

#include <zolt/panel/Ops.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>
#include <zolt/platform/qt/QtCanvas.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Seeds run from 1 up to and including this number in both random tests.
constexpr std::uint32_t kRandomCases = 600;

// Right and Bottom lie just outside a TRect, so their differences are the size: {2, 3, 10, 7}
// becomes 8 by 4 at (2, 3). Empty or reversed rectangles become the null QRect.
QRect ToQRect(const vcl::TRect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        return {};
    }
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The way back from ToQRect. QRect::right() and bottom() name the last pixel inside, hence the 1
// added: left 2 and width 8 give right() 9 and Right 10.
vcl::TRect ToTRect(const QRect& r) {
    if (r.isEmpty()) {
        return {};
    }
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// The scene's controls as `zolt-panel render` paints them, with the ops each one drew.
referee::DrawCase SceneCase(const std::string& name) {
    const std::string path = std::string(ZOLT_EXAMPLES_DIR) + "/" + name;
    const auto panel = zolt::BuildPanel(zolt::LoadScene(path), zolt::StandardElements());
    referee::DrawCase drawCase{name, panel->Size, {}};
    QImage image(panel->Size.cx, panel->Size.cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The picture painted here is dropped at the end. It gives the controls a canvas to paint on
    // and its rectangle goes into their clips; only clips and recorded ops go into the case.
    vcl::QtCanvas canvas(painter, {}, {});
    for (const zolt::PanelElement& element : panel->Elements()) {
        vcl::TGraphicControl& control = *element.Control;
        const QRect clip = vcl::ControlClip(control, image.rect());
        canvas.Reset({control.Left, control.Top}, clip);
        vcl::RecordingCanvas tee(&canvas);
        control.PaintOn(tee);
        drawCase.Controls.push_back({{control.Left, control.Top}, ToTRect(clip), tee.Ops()});
    }
    return drawCase;
}

// The Qt side of what a CaseResult holds for GDI: the picture and the size of each text.
struct QtDrawing {
    QImage Image;
    std::vector<vcl::TSize> TextExtents;
};

QtDrawing DrawWithQt(const referee::DrawCase& drawCase) {
    QtDrawing drawing{QImage(drawCase.Size.cx, drawCase.Size.cy, QImage::Format_RGB32), {}};
    drawing.Image.fill(Qt::black);
    QPainter painter(&drawing.Image);
    vcl::QtCanvas canvas(painter, {}, {});
    for (const referee::ControlPaint& control : drawCase.Controls) {
        canvas.Reset(control.Origin, ToQRect(control.Clip));
        // One list takes the extents of all controls, so a text's index counts through the whole
        // case. TextMask and the comparison with GDI's list rely on that order.
        referee::ReplayOps(canvas, control.Ops, drawing.TextExtents);
    }
    return drawing;
}

// Pixels inside the box of any text, as either side measured it, within its control's clip.
std::vector<bool> TextMask(const referee::DrawCase& drawCase, const std::vector<vcl::TSize>& qt,
                           const std::vector<vcl::TSize>& gdi) {
    const auto width = static_cast<std::size_t>(drawCase.Size.cx);
    std::vector<bool> mask(width * static_cast<std::size_t>(drawCase.Size.cy));
    // Index of the current text op, counted over all controls and not restarted for each one. A
    // list with too few extents makes at() throw.
    std::size_t text = 0;
    for (const referee::ControlPaint& control : drawCase.Controls) {
        const QRect clip = ToQRect(control.Clip);
        for (const vcl::DrawOp& op : control.Ops) {
            const auto* textOp = std::get_if<vcl::TextOutOp>(&op);
            if (textOp == nullptr) {
                continue;
            }
            // Both boxes are marked because the fonts differ: if Qt measures 20 pixels and GDI 23,
            // all 23 columns are left out of the comparison.
            for (const vcl::TSize& extent : {qt.at(text), gdi.at(text)}) {
                // The op's point is relative to the control's origin, while the clip is already in
                // picture coordinates; so only the point is shifted before the two are
                // intersected.
                const QRect box = QRect(control.Origin.X + textOp->P.X,
                                        control.Origin.Y + textOp->P.Y, extent.cx, extent.cy)
                                      .intersected(clip);
                // top() to bottom() and left() to right() include both ends. The test for an empty
                // box covers texts that the clip hides completely.
                for (int y = box.top(); y <= box.bottom() && !box.isEmpty(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        mask[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
                            true;
                    }
                }
            }
            ++text;
        }
    }
    return mask;
}

// Pixels are stored row by row from the top, so (x, y) is at y * width + x.
QImage FromPixels(const referee::CaseResult& result) {
    QImage image(result.Size.cx, result.Size.cy, QImage::Format_RGB32);
    for (int y = 0; y < result.Size.cy; ++y) {
        for (int x = 0; x < result.Size.cx; ++x) {
            const std::uint32_t pixel =
                result
                    .Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(result.Size.cx) +
                            static_cast<std::size_t>(x)];
            // Format_RGB32 expects 0xFF in its top byte; the comparison later masks that byte out
            // on both sides.
            image.setPixel(x, y, 0xFF000000u | pixel);
        }
    }
    return image;
}

// Small cases are enlarged so that single pixels can be seen.
void Save(const QImage& image, const fs::path& path) {
    // Whole factors keep pixels square: a width of 64 gives 5, and anything above 160 stays at 1.
    // The inner max avoids dividing by a width of 0, the outer one a factor of 0 for pictures
    // wider than 320.
    const int scale = std::max(1, 320 / std::max(1, image.width()));
    image.scaled(image.width() * scale, image.height() * scale).save(QString::fromStdString(path));
}

// The first folder that has the name wins; empty PATH entries are passed over. An unset PATH or no
// match gives an empty string, which SetUp takes as not installed.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / program;
        if (!dir.empty() && fs::exists(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

// Makes one shell word of a path. Nothing can be escaped inside single quotes, so a quote in the
// path closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Skips its tests where wine or the replay program is absent, as neither says anything about the
// Qt canvas. A skip in SetUp also keeps the test body from running, so CountDifferences can count
// on both paths.
class GdiRefereeTest : public testing::Test {
protected:
    void SetUp() override {
        wine_ = FindOnPath("wine");
        if (wine_.empty()) {
            GTEST_SKIP() << "wine is not installed (scripts/install-deps.sh installs it)";
        }
        if (!fs::exists(replay_)) {
            GTEST_SKIP() << replay_ << " is missing: build it with "
                         << "`cmake --preset windows && cmake --build --preset windows`";
        }
    }

    // Draws the cases with GDI under wine (one start for all) and with the Qt canvas, and
    // returns the number of differing pixels outside text. Each differing case leaves its
    // pictures and ops in the output folder `name`.
    std::int64_t CountDifferences(const std::vector<referee::DrawCase>& cases,
                                  const std::string& name);

private:
    const fs::path windowsBuild_ = ZOLT_WINDOWS_BUILD_DIR;
    // Built from windowsBuild_, which must therefore stay declared before it.
    const fs::path replay_ = windowsBuild_ / "bin" / "gdi_replay.exe";
    std::string wine_;
};

// Writes the cases to a file, lets the replay program draw them, reads its results back and
// compares them with the Qt drawings case by case. Returns -1 when no full comparison was
// possible, so a caller expecting 0 fails then too.
std::int64_t GdiRefereeTest::CountDifferences(const std::vector<referee::DrawCase>& cases,
                                              const std::string& name) {
    const fs::path out = fs::path(ZOLT_REFEREE_OUTPUT) / name;
    // Clears the last run's files, so that an old gdi.bin or picture cannot pass for a result of
    // this one.
    fs::remove_all(out);
    fs::create_directories(out);
    {
        // The enclosing block closes the file, so all of it is written before the replay program
        // opens it.
        std::ofstream file(out / "cases.txt", std::ios::binary);
        referee::WriteCases(file, cases);
    }
    // The wine prefix lives in the Windows build folder unless the caller chose one.
    const char* chosenPrefix = std::getenv("WINEPREFIX");
    const std::string prefix =
        chosenPrefix != nullptr ? std::string(chosenPrefix) : (windowsBuild_ / "wine").string();
    // The two variables are set for this command alone. Output and errors of the replay both end
    // up in wine.log, which the failure message points to.
    const std::string command = "WINEDEBUG=-all WINEPREFIX=" + Quoted(prefix) + " " +
                                Quoted(wine_) + " " + Quoted(replay_) + " " +
                                Quoted(out / "cases.txt") + " " + Quoted(out / "gdi.bin") + " >" +
                                Quoted(out / "wine.log") + " 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command << "\nsee " << out / "wine.log";
        return -1;
    }
    std::ifstream resultFile(out / "gdi.bin", std::ios::binary);
    const std::vector<referee::CaseResult> results = referee::ReadResults(resultFile);
    // Results are matched to cases by position below, so the numbers must agree before results[i]
    // is read.
    if (results.size() != cases.size()) {
        ADD_FAILURE() << "GDI drew " << results.size() << " of " << cases.size() << " cases";
        return -1;
    }

    std::int64_t differing = 0;
    int differingCases = 0;
    std::ofstream report(out / "mismatches.txt");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const referee::DrawCase& drawCase = cases[i];
        const referee::CaseResult& gdi = results[i];
        EXPECT_EQ(gdi.Name, drawCase.Name);
        const QtDrawing qt = DrawWithQt(drawCase);
        // Extents are paired by index too; lists of unequal length could not be compared or
        // masked.
        if (qt.TextExtents.size() != gdi.TextExtents.size()) {
            ADD_FAILURE() << drawCase.Name << ": texts drawn differ in number";
            return -1;
        }
        for (std::size_t t = 0; t < qt.TextExtents.size(); ++t) {
            // Both fonts are sans serifs of the same size: a text box of quite another size
            // would mean the font was not found or the size was taken differently.
            EXPECT_NEAR(qt.TextExtents[t].cy, gdi.TextExtents[t].cy, 2)
                << drawCase.Name << " text " << t;
            // Widths may differ by 2 pixels plus a quarter of GDI's: for 40 pixels there, Qt may
            // measure 28 to 52. Heights above get 2 pixels only.
            EXPECT_NEAR(qt.TextExtents[t].cx, gdi.TextExtents[t].cx,
                        2 + gdi.TextExtents[t].cx / 4.0)
                << drawCase.Name << " text " << t;
        }
        const std::vector<bool> mask = TextMask(drawCase, qt.TextExtents, gdi.TextExtents);
        const QImage gdiImage = FromPixels(gdi);
        // Shows each pixel's verdict: dark blue-grey for text left out, magenta for a mismatch,
        // and the picture at a quarter of its brightness where both agree, so that mismatches
        // stand out.
        QImage diff(qt.Image.size(), QImage::Format_RGB32);
        std::int64_t count = 0;
        for (int y = 0; y < drawCase.Size.cy; ++y) {
            for (int x = 0; x < drawCase.Size.cx; ++x) {
                const QRgb a = qt.Image.pixel(x, y) & 0xFFFFFF;
                const QRgb b = gdiImage.pixel(x, y) & 0xFFFFFF;
                const bool masked =
                    mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawCase.Size.cx) +
                         static_cast<std::size_t>(x)];
                if (masked) {
                    diff.setPixel(x, y, qRgb(40, 40, 60));
                } else if (a != b) {
                    ++count;
                    diff.setPixel(x, y, qRgb(255, 0, 255));
                } else {
                    diff.setPixel(x, y, qRgb(qRed(a) / 4, qGreen(a) / 4, qBlue(a) / 4));
                }
            }
        }
        // A case that agrees leaves no pictures and no entry in mismatches.txt.
        if (count == 0) {
            continue;
        }
        differing += count;
        ++differingCases;
        Save(qt.Image, out / (drawCase.Name + "-qt.png"));
        Save(gdiImage, out / (drawCase.Name + "-gdi.png"));
        Save(diff, out / (drawCase.Name + "-diff.png"));
        report << drawCase.Name << ": " << count << " pixels\n";
        for (const referee::ControlPaint& control : drawCase.Controls) {
            report << "  control at " << control.Origin.X << "," << control.Origin.Y << " clip "
                   << control.Clip.Left << "," << control.Clip.Top << "-" << control.Clip.Right
                   << "," << control.Clip.Bottom << "\n";
            for (const vcl::DrawOp& op : control.Ops) {
                report << "    " << vcl::Describe(op) << "\n";
            }
        }
    }
    std::cout << "GDI referee, " << name << ": " << differing << " pixels outside text differ, in "
              << differingCases << " of " << cases.size() << " cases\n";
    // Puts the number into the XML or JSON report of the test run as well, also when it is 0.
    testing::Test::RecordProperty("differing_pixels", std::to_string(differing));
    if (differing != 0) {
        std::cout << "pictures and ops of each differing case: " << out << "\n";
    }
    return differing;
}

TEST_F(GdiRefereeTest, ExampleScenesAndRandomOpsDrawAsGdiDrawsThem) {
    // The two scenes come first, then the random cases, so one start of wine draws 602 cases.
    std::vector<referee::DrawCase> cases{SceneCase("panel.json"), SceneCase("panel-frames.json")};
    for (std::uint32_t seed = 1; seed <= kRandomCases; ++seed) {
        cases.push_back(referee::RandomCase(seed, referee::RandomShapes::NoEllipses));
    }
    EXPECT_EQ(CountDifferences(cases, "scenes-and-random"), 0);
}

// Kept apart from the test without ellipses, so a mismatch in ellipses alone leaves that one
// passing.
TEST_F(GdiRefereeTest, RandomOpsWithEllipsesDrawAsGdiDrawsThem) {
    std::vector<referee::DrawCase> cases;
    for (std::uint32_t seed = 1; seed <= kRandomCases; ++seed) {
        cases.push_back(referee::RandomCase(seed, referee::RandomShapes::EllipsesToo));
    }
    EXPECT_EQ(CountDifferences(cases, "random-with-ellipses"), 0);
}

// Every ellipse box from 0 by 0 to 32 by 32 that wine draws whole, each in a control of its
// own, with pens 1 to 3; every other one has its corners reversed.
TEST_F(GdiRefereeTest, EllipsesOfEverySizeDrawAsGdiDrawsThem) {
    constexpr std::int32_t kLargest = 32;
    // The box starts 4 pixels into its cell, so the largest, from 4 to 36 of 40, still has 4
    // pixels on each side for wide pens.
    constexpr std::int32_t kCell = kLargest + 8;
    std::vector<referee::DrawCase> cases;
    for (std::int32_t pen = 1; pen <= 3; ++pen) {
        referee::DrawCase drawCase{"ellipse-sizes-pen-" + std::to_string(pen),
                                   {(kLargest + 1) * kCell, (kLargest + 1) * kCell},
                                   {}};
        for (std::int32_t width = 0; width <= kLargest; ++width) {
            for (std::int32_t height = 0;
                 height <= kLargest && height <= referee::TallestWholeEllipse(width); ++height) {
                const vcl::TPoint origin{width * kCell, height * kCell};
                vcl::TPoint p1{4, 4};
                vcl::TPoint p2{4 + width, 4 + height};
                // An odd sum swaps the corners, which alternates along rows and columns: 3 by 4 is
                // drawn from (7, 8) to (4, 4), 3 by 5 from (4, 4) to (7, 9).
                if ((width + height) % 2 != 0) {
                    std::swap(p1, p2);
                }
                // The clip is the ellipse's own cell, so nothing spills into a neighbour, and a
                // mismatch's place tells the size: the cell at (200, 280) holds 5 by 7.
                drawCase.Controls.push_back(
                    {origin,
                     {origin.X, origin.Y, origin.X + kCell, origin.Y + kCell},
                     {vcl::EllipseOp{p1, p2, {vcl::clRed, pen}, {vcl::clBlue}}}});
            }
        }
        cases.push_back(std::move(drawCase));
    }
    EXPECT_EQ(CountDifferences(cases, "ellipse-sizes"), 0);
}

} // namespace
