// The server's JSON API: a case as the query words of the command line,
// and answers that are either the document or an error naming the
// parameter at fault.

import { PROJECTILES, energyText } from './energy.js';

export class ApiError extends Error {
  constructor(status, message, parameter) {
    super(message);
    this.status = status;
    this.parameter = parameter;
  }
}

// target=U-235&neutron=0.0253eV&spin=0, target=U-238&photon=12MeV&spin=0,
// compound=Cf-252&spontaneous&spin=0, ...
export function caseQuery(state) {
  const query = new URLSearchParams();
  query.set(PROJECTILES[state.projectile].system, state.system);
  query.set(state.projectile, state.projectile === 'spontaneous' ? '' : state.energyText);
  query.set('spin', state.spin);
  return query;
}

// The case at each of the energies (texts with their units), for an ENDF-6 file.
export function endfQuery(state, energyTexts) {
  const query = caseQuery(state);
  if (state.projectile !== 'spontaneous') query.set(state.projectile, energyTexts.join(','));
  return query;
}

export function comparisonQuery(state) {
  const query = caseQuery(state);
  query.set('file', state.file);
  if (state.evaluatedEnergyMeV !== null) query.set('evaluated_energy', energyText(state.evaluatedEnergyMeV));
  return query;
}

// The JSON at the address and the server's calculation time (ms) when it says.
export async function getJson(address, signal) {
  const response = await fetch(address, { signal, headers: { Accept: 'application/json' } });
  const text = await response.text();
  let body = null;
  try {
    body = JSON.parse(text);
  } catch {
    throw new ApiError(response.status, `the server answered ${response.status} without JSON`, null);
  }
  if (!response.ok) throw new ApiError(response.status, body.error ?? `error ${response.status}`, body.parameter ?? null);
  const timing = /calculation;dur=([0-9.]+)/.exec(response.headers.get('Server-Timing') ?? '');
  return { body, serverMilliseconds: timing ? Number(timing[1]) : null };
}
