/*
 * One generator, built on first use from a seed taken from Qt's global generator; SeedRandom
 * reseeds it for repeatable runs.
 */
#include "Random.h"

#include <QRandomGenerator>

namespace platform {
namespace {
QRandomGenerator& Generator()
{
    static QRandomGenerator gen(QRandomGenerator::global()->generate());
    return gen;
}
}  // namespace

double RandomUnit() { return Generator().generateDouble(); }

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace platform
