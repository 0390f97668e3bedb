% End-to-end checks of the gradnoise module in Octave. Exits with status 1
% at the first failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

% Bit patterns as hex text, which every Octave version reads and compares
% exactly.
function check_bits(value, bits, what)
  actual = num2hex(double(value));
  if ~strcmpi(actual, bits)
    error('%s: bits %s, expected %s', what, actual, bits);
  end
end

try
  check_elementwise_gateway('gradnoise');

  % Spot checks of the module as Octave builds it; the full table of known
  % values is the kernel's C++ test.
  golden = {
    [0.25 0.5 0.75],     'BFD1430400000000'   % -0.2697153091430664
    [3.14 42 7],         '3FC18697DC92CF35'   % 0.13691995878400012
    [-2.0 0.3540479322349297 -0.8523042262777383], 'BF9B706D03E941D5'
  };
  for n = 1:rows(golden)
    [p, bits] = golden{n, :};
    check_bits(gradnoise(p(1), p(2), p(3)), bits, sprintf('gradnoise%s', mat2str(p)));
  end
  % The same points as one call, in one column-major array.
  points = cell2mat(golden(:, 1));
  values = gradnoise(points(:, 1), points(:, 2), points(:, 3));
  for n = 1:rows(golden)
    check_bits(values(n), golden{n, 2}, sprintf('element %d of the batch', n));
  end

  % Zero at lattice points, of either sign.
  check(all(gradnoise([0 1 -1 255], [0 2 -2 -256], [0 3 -3 7]) == 0), 'lattice points');

  % -0 behaves as +0; a tiny negative coordinate lies in the cell below with
  % fraction 1, as -256 does in the cell equal to it modulo 256.
  check_bits(gradnoise(-0, 0.3, 0.7), num2hex(gradnoise(0, 0.3, 0.7)), '-0');
  check_bits(gradnoise(-1e-20, 0.3, 0.7), num2hex(gradnoise(-256, 0.3, 0.7)), ...
             '-1e-20');

  % Doubles pass unchanged: no rounding to single on the way.
  check(gradnoise(0.1, 0.2, 0.3) ~= gradnoise(double(single(0.1)), double(single(0.2)), ...
                                              double(single(0.3))), 'double coordinates');

  % NaN in any coordinate, and coordinates outside (-2^31, 2^31), give NaN.
  check(all(isnan(gradnoise([NaN 0 0], [0 NaN 0], [0 0 NaN]))), 'NaN coordinates');
  far = [Inf -Inf 2147483648 -2147483648 3e9 -3e9 1e300];
  check(all(isnan(gradnoise(far, 0.5 * ones(size(far)), 0.5 * ones(size(far))))), 'far x');
  check(all(isnan(gradnoise(0.5 * ones(size(far)), far))), 'far y');
  check(all(isnan(gradnoise(zeros(size(far)), zeros(size(far)), far))), 'far z');
catch err
  fprintf(2, 'test_gradnoise FAILED: %s\n', err.message);
  exit(1);
end
printf('test_gradnoise: all checks passed\n');
exit(0);
