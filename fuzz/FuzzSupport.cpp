/*
 * Prepares the process-wide state for the fuzz targets, with a static initializer ensuring that
 * repeated calls do the work once.
 */
#include "fuzz/FuzzSupport.h"

#include "app/ContentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/ContentFolder.h"

namespace fuzz {

namespace {
class QuietSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};
}  // namespace

void SetUpOnce() {
    static const bool done = [] {
        // Static because the log is given only its address; it is set first so that registration
        // below already logs into it.
        static QuietSink sink;
        engine::Log::SetSink(&sink);
        engine::ContentFolder::Set(FUZZ_CONTENT_FOLDER);
        RegisterContentTypes(engine::Registry::Instance());
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
