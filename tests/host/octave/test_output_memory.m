% The peak memory of a call that makes large outputs, in its own octave-cli
% process: the most resident memory the process reaches during the call
% (VmHWM, the kernel's high-water mark, reset to the resident memory before
% each call through /proc/self/clear_refs) beyond what it held before the
% call, as a multiple of the outputs' size. Where the mark cannot be reset,
% only the first call, the largest, is measured. An oct-file's outputs are the blocks the module wrote, so
% the call holds little more than its outputs; Octave's MEX interface copies
% every output once it returns, so a MEX file holds them about twice. A copy
% left in the oct-file layer, or an output block not adopted, shows as a
% multiple near 2. Exits with status 1 at the first failed check.
%   octave-cli --path <build>/oct test_output_memory.m
1;

function kb = statusKb(field)
  status = fileread('/proc/self/status');
  token = regexp(status, [field ':\s*(\d+)'], 'tokens', 'once');
  kb = str2double(token{1});
end

% Sets the high-water mark back to the resident memory; false if it cannot.
function done = resetPeak()
  fid = fopen('/proc/self/clear_refs', 'w');
  done = fid >= 0;
  if done
    fprintf(fid, '5');
    fclose(fid);
    done = statusKb('VmHWM') <= statusKb('VmRSS') + 1024;
  end
end

function fail(varargin)
  fprintf(2, 'test_output_memory FAILED: %s\n', sprintf(varargin{:}));
  exit(1);
end

[~, ~, form] = fileparts(which('cellnoise'));
if ~any(strcmp(form, {'.oct', '.mex'}))
  fail('cellnoise is not built (%s)', which('cellnoise'));
end
% The largest multiple of the outputs' size a call may hold at its peak.
bound = struct('oct', 1.3, 'mex', 2.2).(form(2:end));

% Every output block is larger than glibc's largest threshold for blocks of
% their own mapping (32 MiB), so each is fresh memory, whatever the heap
% holds free: cellnoise's five outputs of five levels at 2^20 samples are
% 40 MiB each, gradnoise's output at 2^23 samples 64 MiB. The coordinates
% are made first and the modules loaded by a small call.
n = 2 ^ 20;
X = reshape(mod((0:n - 1) * 0.618034, 97) - 48.5, 1024, 1024);
Y = X';
Z = 0.37 * X - 0.21 * Y;
G = repmat(X, 2, 4);
cellnoise(5, 1, 2, 3);
gradnoise(1, 2, 3);

% The largest first: it is measured also where the mark cannot be reset.
calls = {
  'cellnoise(5, X, Y, Z) with five outputs', 5, @() cellnoise(5, X, Y, Z), 5 * 5 * 8 * n
  'gradnoise(G)',                            1, @() gradnoise(G),          8 * numel(G)
};
for k = 1:rows(calls)
  [what, nout, call, bytes] = calls{k, :};
  if ~resetPeak() && k > 1
    printf('test_output_memory: %s not measured: the high-water mark cannot be reset\n', what);
    continue;
  end
  held = statusKb('VmRSS');
  outputs = cell(1, nout);
  [outputs{:}] = call();
  total = 1024 * (statusKb('VmHWM') - held);
  printf('test_output_memory: %s (%s): outputs %.0f MiB, peak %.0f MiB beyond the memory held before (%.2f times)\n', ...
         what, form, bytes / 2^20, total / 2^20, total / bytes);
  if total > bound * bytes
    fail('%s (%s) peaks at %.2f times its outputs, more than %.1f', what, form, total / bytes, bound);
  end
  if numel(outputs{1}) * 8 * nout ~= bytes
    fail('%s gave outputs of %d elements', what, numel(outputs{1}));
  end
  clear outputs;
end
printf('test_output_memory: all checks passed\n');
exit(0);
