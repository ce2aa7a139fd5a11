/*
 * Converts between JSON and field values, and checks a JSON text without building a value. For the
 * check, the parser's events drive a stack with one frame per open array or object; the stack
 * gives both the nesting depth and the path named in a message. A handler that returns false ends
 * the parse, and the message it stored becomes the result.
 */
#include <zolt/panel/Json.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace zolt {

FieldValue FieldValueFromJson(const Json& value, const ValueKind& kind) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        if (kind.Type == FieldType::Integer && !kind.Names.empty()) {
            // For an integer with named values, a string that Find does not know is refused here
            // instead of being passed on as text.
            if (const ValueName* named = kind.Find(value.get<std::string>())) {
                return named->Value;
            }
            throw FieldValueError(kind);
        }
        return value.get<std::string>();
    }
    // The parser stores non-negative integers as unsigned, so these are accepted up to
    // 9223372036854775807. One more would not fit the signed type and falls through to the error,
    // as do null, fractions, arrays and objects.
    if (value.is_number_integer() &&
        (!value.is_number_unsigned() ||
         value.get<std::uint64_t>() <=
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        return value.get<std::int64_t>();
    }
    throw FieldValueError(kind);
}

Json FieldValueToJson(const FieldValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

Json FieldValueToJson(const FieldValue& value, const ValueKind& kind) {
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
        if (const ValueName* named = kind.Find(*number)) {
            return named->Name;
        }
    }
    // Numbers without a name, and values of other types, keep their plain form.
    return FieldValueToJson(value);
}

namespace {

// Follows the parser's events and keeps the path to the value being read, in the form scene
// errors name places: key.key[index].
class JsonChecker final : public nlohmann::json_sax<Json> {
public:
    JsonChecker(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

    std::optional<std::string> Problem() const { return problem_; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // A key arrives only inside an object, so the top frame is that object's. The name stays
        // until the next key replaces it, which lets Path end in it while the value is read.
        frames_.back().Key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // A syntax error is about the token just read, which its place shows; any other is
        // about the value just read (a number beyond a double), whose path is added.
        if (dynamic_cast<const nlohmann::detail::parse_error*>(&error)) {
            problem_ = At(position) +
                       (position >= text_.size() ? "unerwartetes Ende des Textes" : "Syntaxfehler");
        } else {
            // No number event comes for a number out of range, so it is counted here. In [1,
            // 1e400] this moves the index from 0 to 1, and the path names the second element.
            Value();
            const std::string where = Path();
            constexpr std::size_t kShownDigits = 40;
            problem_ = (where.empty() ? std::string() : where + ": ") + At(position) +
                       "Zahl außerhalb des Bereichs: " + token.substr(0, kShownDigits) +
                       (token.size() > kShownDigits ? "..." : "");
        }
        return false;
    }

private:
    struct Frame {
        bool Array = false;
        // Starts below zero because Value counts up before an element is handled, which gives the
        // first one index 0.
        std::int64_t Index = -1;
        std::string Key;
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().Array) {
            ++frames_.back().Index;
        }
        return true;
    }

    bool Open(bool array) {
        // The new container is itself an element of its parent, so it is counted there before its
        // own frame is pushed.
        Value();
        // Tested before the push, so exactly maxDepth_ levels are allowed. With a limit of 2, the
        // third bracket of [[[ finds two frames and is refused with the path [0][0].
        if (frames_.size() >= maxDepth_) {
            problem_ = (frames_.empty() ? std::string() : Path() + ": ") + "mehr als " +
                       std::to_string(maxDepth_) + " Ebenen tief verschachtelt";
            return false;
        }
        frames_.push_back(Frame{array, -1, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    // The path to the current value; a deep one is cut short after a few levels.
    std::string Path() const {
        constexpr std::size_t kShownLevels = 8;
        std::string path;
        for (std::size_t level = 0; level < frames_.size(); ++level) {
            const Frame& frame = frames_[level];
            if (level == kShownLevels) {
                // Reached only when there is a ninth frame; a path of exactly eight levels is
                // shown whole.
                return path + "...";
            }
            if (frame.Array) {
                path += "[" + std::to_string(frame.Index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + frame.Key;
            }
        }
        return path;
    }

    // "Zeile L, Spalte C: " of the byte just read.
    std::string At(std::size_t position) const {
        // The position counts the bytes read and can lie past the end of the text, hence the cut.
        const std::string_view before = text_.substr(0, std::min(position, text_.size()));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t line =
            static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        const std::size_t column =
            before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
        return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": ";
    }

    std::string_view text_;
    std::size_t maxDepth_;
    std::vector<Frame> frames_;
    std::optional<std::string> problem_;
};

} // namespace

std::optional<std::string> JsonTextProblem(std::string_view text, std::size_t maxDepth) {
    JsonChecker checker(text, maxDepth);
    // The returned flag can be ignored, because each handler that returns false has set problem_
    // first.
    Json::sax_parse(text, &checker);
    return checker.Problem();
}

} // namespace zolt
