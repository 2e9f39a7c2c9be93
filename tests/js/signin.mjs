// Signs in with the official JavaScript client against the local stand-in, the way any other
// client of the hosted service would: request a code, read it from the stand-in's outbox, verify
// it, read the user, refresh the session, sign out.
//
// Usage: node signin.mjs BASE_URL API_KEY
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';

const [baseUrl, apiKey] = process.argv.slice(2);
if (!baseUrl || !apiKey) {
  console.error('usage: node signin.mjs BASE_URL API_KEY');
  process.exit(2);
}

const email = 'js-client@example.org';
// Node 20 has no WebSocket of its own; the sign-in never opens the realtime channel.
class NoWebSocket {
  constructor() {
    throw new Error('the realtime channel is not used here');
  }
}
const client = createClient(baseUrl, apiKey, {
  auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  realtime: { transport: NoWebSocket },
});

async function step(name, work) {
  try {
    const result = await work();
    console.log(`ok   ${name}`);
    return result;
  } catch (error) {
    console.error(`FAIL ${name}: ${error?.stack ?? error}`);
    process.exit(1);
  }
}

function noError(error) {
  assert.equal(error, null, error && `${error.name}: ${error.message} (${error.status})`);
}

async function latestCode() {
  const response = await fetch(`${baseUrl}/outbox?email=${encodeURIComponent(email)}`);
  assert.equal(response.status, 200);
  const { messages } = await response.json();
  assert.ok(messages.length > 0, 'no message in the outbox');
  return messages.at(-1).code;
}

await step('a code is sent', async () => {
  const { error } = await client.auth.signInWithOtp({ email, options: { shouldCreateUser: true } });
  noError(error);
});

const code = await step('the code reaches the outbox', async () => {
  const code = await latestCode();
  assert.match(code, /^\d{6}$/);
  return code;
});

await step('a wrong code is refused with the service error', async () => {
  const wrong = code === '000000' ? '111111' : '000000';
  const { data, error } = await client.auth.verifyOtp({ email, token: wrong, type: 'email' });
  assert.ok(error, 'a wrong code was taken');
  assert.equal(data.session, null);
  assert.ok(error.status >= 400 && error.status < 500, `status ${error.status}`);
  assert.equal(error.code, 'otp_expired');
});

const session = await step('the code signs in', async () => {
  const { data, error } = await client.auth.verifyOtp({ email, token: code, type: 'email' });
  noError(error);
  assert.ok(data.session, 'no session');
  assert.equal(data.session.token_type, 'bearer');
  assert.equal(data.user.email, email);
  assert.ok(data.session.expires_at > Date.now() / 1000);
  return data.session;
});

await step('the client reads the user with its token', async () => {
  const { data, error } = await client.auth.getUser();
  noError(error);
  assert.equal(data.user.id, session.user.id);
  assert.equal(data.user.email, email);
  assert.equal(data.user.aud, 'authenticated');
  assert.ok(data.user.identities.some((identity) => identity.provider === 'email'));
});

await step('the client decodes the claims of its token', async () => {
  const { data, error } = await client.auth.getClaims();
  noError(error);
  assert.equal(data.claims.sub, session.user.id);
  assert.equal(data.claims.email, email);
  assert.equal(data.claims.iss, `${baseUrl}/auth/v1`);
});

await step('the session refreshes', async () => {
  const { data, error } = await client.auth.refreshSession();
  noError(error);
  assert.ok(data.session);
  assert.notEqual(data.session.refresh_token, session.refresh_token);
  assert.equal(data.user.id, session.user.id);
});

await step('sign-out ends the session at the service', async () => {
  const { data: before } = await client.auth.getSession();
  const token = before.session.access_token;
  const { error } = await client.auth.signOut();
  noError(error);
  const { data } = await client.auth.getSession();
  assert.equal(data.session, null);
  // The old token is refused from now on.
  const { error: refused } = await client.auth.getUser(token);
  assert.ok(refused, 'the token still works after sign-out');
});
