#include "game/tiles/sheet_service.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace sheet_service {
namespace {

std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

std::optional<std::string> ReadAccessKey(const SheetServiceSettings& settings, std::string& error) {
    std::string key;
    if (!settings.keyFile.empty()) {
        std::ifstream in(settings.keyFile, std::ios::binary);
        if (!in) {
            error = "the key file " + settings.keyFile + " cannot be read";
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        key = Trimmed(text.str());
        if (key.empty()) error = "the key file " + settings.keyFile + " holds no access key";
    } else {
        const char* value = std::getenv(SheetServiceSettings::kKeyVariable);
        key = Trimmed(value ? value : "");
        if (key.empty())
            error = std::string("no access key: set ") + SheetServiceSettings::kKeyVariable +
                    " or name a key file";
    }
    if (key.empty()) return std::nullopt;
    return key;
}

bool IsUsableHost(const std::string& host, std::string& error) {
    const std::string_view text = host;
    const bool https = text.starts_with("https://");
    const bool http = text.starts_with("http://");
    const std::string_view rest = text.substr(https ? 8 : http ? 7 : 0);
    const std::string_view name = rest.substr(0, rest.find_first_of(":/?#"));
    if ((!https && !http) || name.empty() || rest.find_first_of("/?#@") != std::string_view::npos) {
        error = "the sheet service host must be written https://host[:port], not \"" + host + "\"";
        return false;
    }
    const bool loopback = name == "127.0.0.1" || name == "localhost" || rest.starts_with("[::1]");
    if (http && !loopback) {
        error = "the sheet service host must use https; plain http only reaches this machine";
        return false;
    }
    return true;
}

std::string ValuesUrl(const std::string& host, const std::string& sheetId,
                      const std::string& sheetName, const std::string& key) {
    return host + "/v4/spreadsheets/" + engine::PercentEncode(sheetId) + "/values/" +
           engine::PercentEncode(sheetName) + "?alt=json&key=" + engine::PercentEncode(key);
}

}  // namespace sheet_service
