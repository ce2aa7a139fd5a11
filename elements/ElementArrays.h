#pragma once

#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

class THauptgleis;
class THauptgleisB;
class TWeiche;
class TWeicheB;
class TSignal;
class TSignalB;
class TSonst;
class TSonstB;
class TStrecke;
class TStreckeB;
class TBahnUG;
class TBahnUGB;
class TGleis;
class TGleisB;

// The host keeps each class's controls in an array of its own, main track first. The
// arrays only point at the controls; the host's window owns them.
struct TElementArrays {
    std::vector<THauptgleis*> Hauptgleise;
    std::vector<THauptgleisB*> HauptgleiseB;
    std::vector<TWeiche*> Weichen;
    std::vector<TWeicheB*> WeichenB;
    std::vector<TSignal*> Signale;
    std::vector<TSignalB*> SignaleB;
    std::vector<TSonst*> Sonstige;
    std::vector<TSonstB*> SonstigeB;
    std::vector<TStrecke*> Strecken;
    std::vector<TStreckeB*> StreckenB;
    std::vector<TBahnUG*> BahnUGs;
    std::vector<TBahnUGB*> BahnUGsB;
    std::vector<TGleis*> Gleise;
    std::vector<TGleisB*> GleiseB;

    // Empties all fourteen arrays (the controls stay with their owner).
    void Clear();
};

// The arrays the data module declares for the host, empty at program start.
extern TElementArrays ElementArrays;

} // namespace zolt

#pragma GCC visibility pop
