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
class TElementControl;

/// The host's arrays of its controls, one per class, main track first, as the data module
/// declares them. The controls do not need them: a host that wants to reach its controls by
/// class fills them, one that keeps its own pointers leaves them empty. They only point at
/// the controls; the window that shows them owns them. A control the library frees (a panel
/// removing it, clearing, or ending) leaves the arrays first, so they never point at a freed
/// control; a host that frees a control itself takes it out itself (Remove).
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

    /// Empties all fourteen arrays (the controls stay with their owner).
    void Clear();
    /// Takes `control` out of whichever array holds it (the control stays as it is).
    void Remove(const TElementControl& control);
};

/// The arrays the data module declares for the host, empty at program start: one set for
/// the whole program, shared by every panel.
extern TElementArrays ElementArrays;

} // namespace zolt

#pragma GCC visibility pop
