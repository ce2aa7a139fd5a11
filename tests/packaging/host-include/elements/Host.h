// A header of the host application with the short name of one of the library's own: the
// library's headers name theirs by the path under zolt/, so this one is never reached from them.
#error "A library header included the host's own elements/Host.h"
