#include "platform/foundation/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>

#include "platform/foundation/Crypto.h"

namespace platform::json {
namespace {

// SAX handler that builds Values directly, without an intermediate DOM.
class ValueBuilder {
public:
    bool Null() { return add(Value::null()); }
    bool Bool(bool b) { return add(Value(b)); }
    bool Int(int i) { return add(Value(i)); }
    bool Uint(unsigned u) { return add(Value(u)); }
    bool Int64(int64_t i) { return add(Value(static_cast<long long>(i))); }
    bool Uint64(uint64_t u) {
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(Value(static_cast<double>(u)));
        return add(Value(static_cast<long long>(u)));
    }
    bool Double(double d) { return add(Value(d)); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        return add(Value(std::string(s, length)));
    }
    bool StartObject() {
        if (stack_.size() >= kMaxDepth) return false;
        stack_.push_back(Frame{Value(Dictionary()), {}});
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        stack_.back().key.assign(s, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() {
        if (stack_.size() >= kMaxDepth) return false;
        stack_.push_back(Frame{Value(Array()), {}});
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Value result;

private:
    // Deeper than any answer nests. A hostile body of a million brackets would otherwise
    // exhaust the stack, in the reader or later in the value's destructor.
    static constexpr std::size_t kMaxDepth = 512;

    struct Frame {
        Value container;
        std::string key;
    };

    bool add(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.container.isArray()) {
            top.container.mutableArray().push_back(std::move(v));
        } else {
            // A repeated key keeps the last value, as the platform's reader did.
            top.container.mutableDictionary().set(top.key, std::move(v));
        }
        return true;
    }

    bool close() {
        Value done = std::move(stack_.back().container);
        stack_.pop_back();
        return add(std::move(done));
    }

    std::vector<Frame> stack_;
};

template <typename Writer>
void writeValue(Writer& w, const Value& v) {
    switch (v.type()) {
        case Value::Type::Nil:
        case Value::Type::Null:
        case Value::Type::Object: w.Null(); break;
        case Value::Type::Bool: w.Bool(v.boolValue()); break;
        case Value::Type::Integer: w.Int64(v.integerValue()); break;
        case Value::Type::Real:
            // JSON has no NaN or infinity; null keeps the text valid.
            if (std::isfinite(v.doubleValue()))
                w.Double(v.doubleValue());
            else
                w.Null();
            break;
        case Value::Type::Text: w.String(v.text().data(), static_cast<rapidjson::SizeType>(v.text().size())); break;
        case Value::Type::Data: {
            std::string b64 = base64Encode(v.data());
            w.String(b64.data(), static_cast<rapidjson::SizeType>(b64.size()));
            break;
        }
        case Value::Type::Date: w.Double(v.date().timeIntervalSince1970); break;
        case Value::Type::Array:
            w.StartArray();
            for (const Value& item : v.array()) writeValue(w, item);
            w.EndArray();
            break;
        case Value::Type::Dictionary:
            w.StartObject();
            for (const auto& [key, item] : v.dictionary()) {
                w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                writeValue(w, item);
            }
            w.EndObject();
            break;
    }
}

}  // namespace

std::optional<Value> parse(std::string_view text) {
    ValueBuilder builder;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;
    if (reader.Parse<flags>(stream, builder).IsError()) return std::nullopt;
    return std::move(builder.result);
}

std::optional<Value> parse(const Bytes& body) {
    return parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

std::string write(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeValue(writer, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace platform::json
