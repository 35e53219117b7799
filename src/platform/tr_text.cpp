#include "platform/tr_text.h"

#include <mutex>
#include <unordered_map>

namespace qx {

namespace {

struct TextCache {
    std::mutex lock;
    TextTranslator translator;
    // Node-based: the translations handed out keep their place.
    std::unordered_map<std::string, std::string> texts;
};

TextCache& Cache()
{
    static TextCache cache;
    return cache;
}

}  // namespace

void SetTextTranslator(TextTranslator translator)
{
    TextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.translator = std::move(translator);
    cache.texts.clear();
}

const char* Tr(const char* context, const char* text)
{
    TextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    if (!cache.translator || text == nullptr || *text == '\0')
        return text;
    std::string key = std::string(context) + '\x04' + text;
    auto found = cache.texts.find(key);
    if (found == cache.texts.end()) {
        std::string translated;
        if (!cache.translator(context, text, translated) || translated == text)
            translated.clear();  // empty: the text as written
        found = cache.texts.emplace(std::move(key), std::move(translated)).first;
    }
    return found->second.empty() ? text : found->second.c_str();
}

std::string_view Tr(const char* context, std::string_view text)
{
    // The catalogue's keys are whole texts; a view that is not a whole
    // constant is looked up as a copy.
    const std::string copy(text);
    const char* shown = Tr(context, copy.c_str());
    return shown == copy.c_str() ? text : std::string_view(shown);
}

}  // namespace qx
