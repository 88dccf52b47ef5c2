// Energies as the page shows and sends them: the log slider's range for
// each projectile, and text in eV, keV or MeV as the command line takes it
// ("0.0253eV": the unit right after the number).

export const SLIDER_STEPS = 1000;

// What each projectile means for the system box and the energy slider (MeV).
export const PROJECTILES = {
  neutron: { system: 'target', label: 'Neutron energy', low: 2.53e-8, high: 20, start: 2.53e-8 },
  proton: { system: 'target', label: 'Proton energy', low: 0.1, high: 60, start: 12 },
  alpha: { system: 'target', label: 'Alpha energy', low: 1, high: 60, start: 30 },
  // A photon's whole energy excites the target: from below the fission
  // barriers, over the giant dipole resonance (11 to 14 MeV in actinides), to 30 MeV.
  photon: { system: 'target', label: 'Photon energy', low: 4, high: 30, start: 12 },
  excitation: { system: 'compound', label: 'Excitation energy E*', low: 0.1, high: 60, start: 6.5 },
  'above-barrier': { system: 'compound', label: 'Energy above the barrier', low: 0.01, high: 30, start: 1 },
  spontaneous: { system: 'compound', label: 'Energy', low: null, high: null, start: 0 },
};

const UNITS = [
  { name: 'MeV', MeV: 1 },
  { name: 'keV', MeV: 1e-3 },
  { name: 'eV', MeV: 1e-6 },
];

// Three significant digits, without trailing zeros or an exponent where avoidable.
function significant(value) {
  return String(Number(value.toPrecision(3)));
}

// The energy in the largest unit that keeps it at 1 or more: "0.0253eV", "500keV", "14MeV".
export function energyText(MeV) {
  if (MeV === 0) return '0MeV';
  const unit = UNITS.find((u) => MeV >= u.MeV) ?? UNITS[UNITS.length - 1];
  return significant(MeV / unit.MeV) + unit.name;
}

// The same with a space, for people: "0.0253 eV".
export function energyLabel(MeV) {
  return energyText(MeV).replace(/([0-9.e+-])([a-zA-Z]+)$/, '$1 $2');
}

export const THERMAL_TEXT = '0.0253eV';

// What the user typed, as the API takes it: {text: "0.0253eV", MeV} for
// "0.0253eV", "0.0253 eV", "500 keV" or "thermal", the number kept as
// typed; {error} for anything else (a number without its unit among them,
// as the server refuses it).
export function readEnergyInput(typed) {
  const t = typed.trim();
  if (/^thermal$/i.test(t)) return { text: THERMAL_TEXT, MeV: 2.53e-8 };
  const match = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*(eV|keV|MeV)?$/.exec(t);
  if (!match) return { error: `${JSON.stringify(t)} is no energy: write 0.0253eV, 500keV or 14MeV` };
  if (!match[2]) return { error: `${match[1]} has no unit: write ${match[1]}eV or ${match[1]}MeV` };
  const value = Number(match[1]) * UNITS.find((u) => u.name === match[2]).MeV;
  if (!Number.isFinite(value)) return { error: `${t} is too large` };
  return { text: match[1] + match[2], MeV: value };
}

// MeV from the API's form ("14MeV", "500keV", "0.0253eV"); null when it is not one.
export function readEnergy(text) {
  const read = readEnergyInput(text);
  return read.error ? null : read.MeV;
}

export function sliderToEnergy(position, projectile) {
  const { low, high } = PROJECTILES[projectile];
  const MeV = low * Math.pow(high / low, position / SLIDER_STEPS);
  return Number(MeV.toPrecision(3));
}

export function energyToSlider(MeV, projectile) {
  const { low, high } = PROJECTILES[projectile];
  if (!(MeV > 0)) return 0;
  const position = Math.round((SLIDER_STEPS * Math.log(MeV / low)) / Math.log(high / low));
  return Math.min(SLIDER_STEPS, Math.max(0, position));
}

export function rangeText(projectile) {
  const { low, high } = PROJECTILES[projectile];
  if (low === null) return 'spontaneous fission takes no energy';
  return `${energyText(low)} to ${energyText(high)} on the slider, or type a value with eV, keV or MeV, or thermal`;
}
