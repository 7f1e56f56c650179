// QVSPELL.BIN; see spell_module.h.
#include "spell/spell_module.h"

#include <memory>

#include "binding/error_codes.h"
#include "binding/module.h"
#include "binding/service_client.h"
#include "spell/engine.h"

namespace spell {

namespace {

// The module's own data.
struct SpellData : bind::Group<SpellData> {
    using Group::Group;
    // Where the engine forms the names of the dictionary's files.
    bind::Bytes<SpellEngine::kWorkspaceBytes> FILENAME{this};
};

// The engine of one program image, made at the first start on that
// image's machine and kept by the module's routines.
class SpellModule {
public:
    void start(bind::ExtensionCall& c) {
        const bind::ServiceClient services = c.module().services();
        const bind::StrRef base = c.str(1);
        const bind::StrRef suggestions = c.str(3);
        services.errorCode() = 0;
        const std::string failure = engine(c).start(base.str(), suggestions.address(), suggestions.length());
        if (!failure.empty()) services.setError(bind::err::ModuleStartFailed, failure);
    }
    void word(bind::ExtensionCall& c) {
        const bool correct = engine_ && engine_->check(c.str(1).str());
        c.returnShort(correct ? 1 : 0);
    }
    void stop() {
        if (engine_) engine_->stop();
    }

private:
    SpellEngine& engine(bind::ExtensionCall& c) {
        if (!engine_) {
            const uint32_t workspace = c.data<SpellData>().FILENAME.address();
            engine_ = std::make_unique<SpellEngine>(c.machine(), vpc::FarPtr(uint16_t(workspace >> 4), uint16_t(workspace & 0xF)));
        }
        return *engine_;
    }

    std::unique_ptr<SpellEngine> engine_;
};

}  // namespace

void registerSpellModule(bind::Code& code) {
    auto module = std::make_shared<SpellModule>();
    code.extension(kModuleFile)
        .data<SpellData>()
        .procedure("QVSPELLINIT", [module](bind::ExtensionCall& c) { module->start(c); })
        .function("QVSPELLWORD", [module](bind::ExtensionCall& c) { module->word(c); })
        .procedure("QVSPELLEXIT", [module](bind::ExtensionCall&) { module->stop(); });
}

}  // namespace spell
