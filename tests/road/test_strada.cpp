// The whole road as a user walks it, offscreen, printing every page into a
// PDF file through the print dialog (see Strada.h).
#include "Strada.h"

namespace soffil::strada {
namespace {

TEST_F(Strada, FromTheFirstStartToTheOfferRequestInPrint) {
    ASSERT_NO_FATAL_FAILURE(avvio());
    ASSERT_NO_FATAL_FAILURE(selezione());
    ASSERT_NO_FATAL_FAILURE(scheda());
    ASSERT_NO_FATAL_FAILURE(catalogo());
    ASSERT_NO_FATAL_FAILURE(ordine());
    EXPECT_EQ(stampati, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
}

}  // namespace
}  // namespace soffil::strada
