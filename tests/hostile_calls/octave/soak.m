% Soak: every module called many thousands of times in one octave-cli
% process, good calls (arrays from empty to two million elements, special
% values among the coordinates) mixed with bad calls that raise every message
% of the module. Each good call must give the same bits as its warm-up call,
% each bad call exactly its message, and the resident memory of the process
% must not grow beyond a small bound once warmed up.
%   octave-cli --path <build>/octave soak.m [calls per module]
1;

function kb = residentKb()
  status = fileread('/proc/self/status');
  token = regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once');
  kb = str2double(token{1});
end

function outputs = callModule(name, args, nout)
  outputs = {};
  if nout == 0
    % Asked for no output, the module still returns its first.
    feval(name, args{:});
    outputs = {ans};
  else
    outputs = cell(1, nout);
    [outputs{:}] = feval(name, args{:});
  end
end

function bits = bitsOf(outputs)
  bits = cell(size(outputs));
  for j = 1:numel(outputs)
    bits{j} = typecast(outputs{j}(:), 'uint64');
  end
end

% Coordinates of a rows x columns grid: a smooth ramp with special values
% (signed zeros, denormals, NaN, infinities, huge and cell-edge magnitudes)
% strewn through it.
function x = coordinates(dims, salt)
  n = prod(dims);
  x = reshape(mod((0:n-1) * 0.618034 + salt, 97) - 48.5, [dims 1]);
  special = [0, -0, 0.5, -1e-300, 4.9e-324, -4.9e-324, NaN, Inf, -Inf, 1e300, ...
             -1e300, 2^31, -2^31 - 1, 2^53, 1e39, 255.5, -256];
  if n > 0
    at = 1 + mod((0:numel(special)-1) * 7919, n);
    x(at) = special(1:numel(at));
  end
end

% One row per module: its name, whether input 1 is cellnoise's levels, its
% largest number of inputs and outputs.
modules = struct('name', {'cellnoise', 'gradnoise', 'simplex'}, ...
                 'levels', {true, false, false}, ...
                 'maxInputs', {4, 3, 3}, 'maxOutputs', {5, 1, 1});

callsPerModule = 4000;
args = argv();
if numel(args) >= 2 && ~isempty(str2double(args{end})) && ~isnan(str2double(args{end}))
  callsPerModule = str2double(args{end});
end

failures = 0;
totalCalls = 0;
totalBad = 0;
for m = modules
  name = m.name;
  if exist(name) ~= 3
    printf('soak: %s is not built\n', name);
    failures = failures + 1;
    continue;
  end
  if m.levels
    lead = {2};  first = 2;
  else
    lead = {};   first = 1;
  end

  % Good calls: sizes from empty to 2e6 elements, every count of coordinate
  % inputs, every number of outputs.
  sizes = {[0 0], [0 3], [3 0], [1 1], [3 4], [2 3 4], [64 64], [300 200], [2000 1000]};
  good = {};
  for s = 1:numel(sizes)
    dims = sizes{s};
    big = prod(dims) > 1e5;
    for k = 1:(m.maxInputs - first + 1)
      if big && k > 1 && m.levels, continue; end
      coords = cell(1, k);
      for c = 1:k
        coords{c} = coordinates(dims, c);
      end
      nout = mod(s + k, m.maxOutputs + 1);
      if big
        nout = min(nout, 1);
      end
      good{end+1} = struct('args', {[lead coords]}, 'nout', nout, 'big', big, 'bits', {{}});
    end
  end
  if m.levels
    x = coordinates([5 7], 1);
    for levels = [1 2.9 5 5.99]
      good{end+1} = struct('args', {{levels, x, x, x}}, 'nout', 5, 'big', false, 'bits', {{}});
    end
  end

  % Bad calls, each with the one message it must raise.
  x = coordinates([3 4], 1);
  tall = coordinates([4 3], 2);
  p = @(k) sprintf('Input %d', k);
  bad = {};
  bad{end+1} = {{}, 1, 'Too few input arguments.'};
  bad{end+1} = {{}, 3, 'Too few input arguments.'};
  if m.levels
    bad{end+1} = {{2}, 1, 'Too few input arguments.'};
  end
  bad{end+1} = {[lead repmat({x}, 1, m.maxInputs - first + 2)], 1, 'Too many input arguments.'};
  bad{end+1} = {[lead {x}], m.maxOutputs + 1, 'Too many output arguments.'};
  if m.levels
    for levels = {[1 2], [1; 2], [], int32(1), single(1), 1i, sparse(1), true, 'a'}
      bad{end+1} = {{levels{1}, x}, 1, 'Input 1 must be a noncomplex scalar double.'};
    end
    for levels = [0.5, 0, -3, NaN, -Inf, Inf, 2^31]
      bad{end+1} = {{levels, x}, 1, 'The number of levels must be > 0'};
    end
    for levels = [6, 2^31 - 1]
      bad{end+1} = {{levels, x}, 1, 'The maximum number of levels is 5'};
    end
  end
  for k = first:m.maxInputs
    before = [lead repmat({x}, 1, k - first)];
    for wrong = {single(x), int32(x), uint8(x), x > 0, repmat('a', size(x)), x + 1i}
      bad{end+1} = {[before wrong], 1, [p(k) ' must be a noncomplex double array.']};
    end
    bad{end+1} = {[before {sparse(x)}], 1, [p(k) ' must be a full double array, not sparse.']};
    if k == first
      bad{end+1} = {[before {zeros(0, 2^31)}], 1, [p(k) ' has too many elements.']};
      bad{end+1} = {[before {zeros(2^31, 0)}], 1, [p(k) ' has too many elements.']};
    else
      same = sprintf('%s must be the same size as input %d.', p(k), first);
      for wrong = {tall, x(:), 1, zeros(0, 0), zeros(3, 4, 2)}
        bad{end+1} = {[before wrong], 1, same};
      end
    end
  end

  % Warm-up: every good call twice, the first recording the bits that every
  % later call must repeat and the second holding as much memory at once as
  % any later call, and every bad call once.
  for g = 1:numel(good)
    good{g}.bits = bitsOf(callModule(name, good{g}.args, good{g}.nout));
    bits = bitsOf(callModule(name, good{g}.args, good{g}.nout));
    if ~isequal(bits, good{g}.bits)
      printf('soak: %s gave other bits on a repeated call (good call %d)\n', name, g);
      failures = failures + 1;
    end
  end
  for b = 1:numel(bad)
    try
      callModule(name, bad{b}{1}, bad{b}{2});
    catch
    end
  end
  clear b g bits;
  rssAfterWarmUp = residentKb();
  rssHigh = 0;
  badCalls = 0;
  goodCalls = 0;
  bigCalls = 0;
  isBig = cellfun(@(c) c.big, good);
  bigOnes = find(isBig);
  smallOnes = find(~isBig);
  t0 = tic;
  for i = 1:callsPerModule
    if mod(i, 3) == 0
      b = bad{1 + mod(badCalls, numel(bad))};
      badCalls = badCalls + 1;
      try
        callModule(name, b{1}, b{2});
        printf('soak: %s accepted a call that must raise "%s"\n', name, b{3});
        failures = failures + 1;
      catch err
        if ~strcmp(err.message, [name ': ' b{3}])
          printf('soak: %s raised "%s" where "%s" was due\n', name, err.message, b{3});
          failures = failures + 1;
        end
      end
    else
      % A big call every 600th call, to keep the soak quick.
      if mod(i, 600) == 1
        g = bigOnes(1 + mod(bigCalls, numel(bigOnes)));
        bigCalls = bigCalls + 1;
      else
        g = smallOnes(1 + mod(goodCalls, numel(smallOnes)));
        goodCalls = goodCalls + 1;
      end
      outputs = callModule(name, good{g}.args, good{g}.nout);
      bits = bitsOf(outputs);
      if ~isequal(bits, good{g}.bits)
        printf('soak: %s gave other bits on a repeated call (good call %d)\n', name, g);
        failures = failures + 1;
      end
      clear outputs bits;
    end
    if mod(i, 100) == 0
      rssHigh = max(rssHigh, residentKb());
    end
  end
  rssEnd = residentKb();
  rssHigh = max(rssHigh, rssEnd);
  growthKb = rssEnd - rssAfterWarmUp;
  printf('soak: %s: %d calls (%d bad of %d kinds, %d on two million elements) in %.1f s; resident memory %d kB after warm-up, %d kB at the end, %d kB at most\n', ...
         name, callsPerModule, badCalls, numel(bad), bigCalls, toc(t0), rssAfterWarmUp, rssEnd, rssHigh);
  if badCalls < numel(bad)
    printf('soak: %s: too few calls to try each of its %d bad calls\n', name, numel(bad));
    failures = failures + 1;
  end
  % The largest call holds two 16 MB arrays at once; anything beyond that
  % plus a margin, still held at the end, is a leak.
  if growthKb > 8192
    printf('soak: %s: resident memory grew by %d kB\n', name, growthKb);
    failures = failures + 1;
  end
  totalCalls = totalCalls + callsPerModule;
  totalBad = totalBad + badCalls;
end

printf('soak: %d calls, %d of them bad, %d failures\n', totalCalls, totalBad, failures);
if failures > 0
  exit(1);
end
