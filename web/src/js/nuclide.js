// Nuclide names in the page, as the server reads them (U-235, U235, 235U,
// 92235, Z120-A300): enough to move between target and compound nucleus
// when the projectile changes.  The server remains the judge of a name.

export function parseNuclide(text, symbols) {
  const t = text.trim();
  const byZ = (symbol) => symbols.findIndex((s) => s && s.toLowerCase() === symbol.toLowerCase());
  let m = /^([A-Za-z]{1,2})-?(\d{1,3})$/.exec(t) ?? null;
  if (m) return nuclideOf(byZ(m[1]), Number(m[2]));
  m = /^(\d{1,3})([A-Za-z]{1,2})$/.exec(t);
  if (m) return nuclideOf(byZ(m[2]), Number(m[1]));
  m = /^[Zz](\d{1,3})-[Aa](\d{1,3})$/.exec(t);
  if (m) return nuclideOf(Number(m[1]), Number(m[2]));
  m = /^(\d{4,6})$/.exec(t);
  if (m) return nuclideOf(Math.floor(Number(m[1]) / 1000), Number(m[1]) % 1000);
  return null;
}

function nuclideOf(Z, A) {
  return Z >= 1 && A >= Z && A <= 999 ? { Z, A } : null;
}

export function nuclideName({ Z, A }, symbols) {
  const symbol = symbols[Z];
  return symbol ? `${symbol}-${A}` : `Z${Z}-A${A}`;
}
